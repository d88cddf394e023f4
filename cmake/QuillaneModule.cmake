# SPDX-License-Identifier: GPL-3.0-or-later
# quillane_add_module(NAME SOURCES src... [DEPENDS target...] [PUBLIC_DEPENDS target...])
# Declares one library of the program. Logic libraries depend on Qt6::Core at most; view
# libraries name Qt6::Widgets themselves. Dependencies link PRIVATE unless given as
# PUBLIC_DEPENDS.
function(quillane_add_module NAME)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PUBLIC_DEPENDS" ${ARGN})
  add_library(${NAME} STATIC ${ARG_SOURCES})
  target_include_directories(${NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARG_DEPENDS)
    target_link_libraries(${NAME} PRIVATE ${ARG_DEPENDS})
  endif()
  if(ARG_PUBLIC_DEPENDS)
    target_link_libraries(${NAME} PUBLIC ${ARG_PUBLIC_DEPENDS})
  endif()
endfunction()

# quillane_add_test(NAME SOURCES src... DEPENDS target... [LABELS l...] [TIMEOUT s] [RUN_SERIAL]
#                   [SLOW gtest-filter])
# A GoogleTest executable registered with CTest; every test gets a timeout. RUN_SERIAL: its
# tests run while no other test runs (real-time audio). SLOW: the tests the GoogleTest filter
# names (such as "Library*.*:Shipped/*") take seconds each; they carry the label slow, so
# that `ctest -LE slow` runs the others.
function(quillane_add_test NAME)
  cmake_parse_arguments(ARG "RUN_SERIAL" "TIMEOUT;SLOW" "SOURCES;DEPENDS;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  add_executable(${NAME} ${ARG_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${NAME} PRIVATE
    QUILLANE_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    QUILLANE_APP_DATA_DIR="${CMAKE_BINARY_DIR}/data")
  add_dependencies(${NAME} quillane_data)
  set(props TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_RUN_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  set(labels)
  if(ARG_LABELS)
    set(labels LABELS "${ARG_LABELS}")
  endif()
  if(ARG_SLOW)
    gtest_discover_tests(${NAME} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${ARG_SLOW}"
      PROPERTIES ${props} ${labels})
    gtest_discover_tests(${NAME} DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_SLOW}"
      PROPERTIES ${props} LABELS slow)
  else()
    gtest_discover_tests(${NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ${props} ${labels})
  endif()
endfunction()
