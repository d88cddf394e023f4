# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (scripts/package runs CPack with it). Library dependencies come from
# dpkg-shlibdeps; the soundfont, the Japanese font and Qt SQL's SQLite driver (the help engine
# reads its collection through it) are needed at run time without being linked. No maintainer scripts: the triggers of shared-mime-info, desktop-file-utils and the
# icon theme refresh their databases when the package installs or goes.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillane developers")
set(CPACK_PACKAGE_CONTACT ${QUILLANE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tutor for classical four-part harmony")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillane is a desktop tutor for classical four-part harmony with a Japanese\n\
user interface. A student writes the three missing voices and the chord\n\
symbols of an exercise on a grand staff, plays it and asks for a correction:\n\
every chord and every connection is checked against the rules of school\n\
harmony and the faulty notes turn red. quillane-cli checks saved answers from\n\
the shell.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUILLANE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont, fonts-ipafont-gothic, libqt6sql6-sqlite")
include(CPack)
