# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the program states its licence in an SPDX line near its top, so a
# file copied out of the tree still says under which terms it may be used.
set(missing "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE}
     ${SOURCE}/src/*.cpp ${SOURCE}/src/*.h ${SOURCE}/tools/*.cpp ${SOURCE}/tools/*.h
     ${SOURCE}/tests/*.cpp ${SOURCE}/tests/*.h ${SOURCE}/tests/*.py ${SOURCE}/bench/*.cpp
     ${SOURCE}/bench/*.h ${SOURCE}/cmake/*.cmake ${SOURCE}/tests/*.cmake
     ${SOURCE}/CMakeLists.txt ${SOURCE}/*/CMakeLists.txt ${SOURCE}/scripts/*)
foreach(f IN LISTS sources)
  if(f MATCHES "^tests/fuzz/(corpus|crashes)/")
    continue()
  endif()
  file(STRINGS ${SOURCE}/${f} head LIMIT_COUNT 3)
  if(NOT head MATCHES "SPDX-License-Identifier: GPL-3.0-or-later")
    list(APPEND missing ${f})
  endif()
endforeach()
list(LENGTH sources checked)
if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "Without the SPDX licence line:\n  ${text}")
endif()
message(STATUS "${checked} source files carry the licence line")
