# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the music font and its licence into the data folder when setup has fetched them.
foreach(name bravura.otf LICENSE.txt)
  if(EXISTS ${SRC}/${name})
    if(name STREQUAL "LICENSE.txt")
      configure_file(${SRC}/${name} ${DST}/Bravura-LICENSE.txt COPYONLY)
    else()
      configure_file(${SRC}/${name} ${DST}/${name} COPYONLY)
    endif()
  endif()
endforeach()
