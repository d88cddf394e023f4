# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build BUILD into the prefix PREFIX (emptied first) and builds the prefix's MIME
# database, as a package installation would. A "data" folder is placed next to the prefix,
# as /data may stand next to /usr: the installed programs must not take it for theirs.
foreach(var BUILD PREFIX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
get_filename_component(parent ${PREFIX} DIRECTORY)
file(MAKE_DIRECTORY ${parent}/data)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
execute_process(COMMAND update-mime-database ${PREFIX}/share/mime RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "update-mime-database failed: ${status}")
endif()
