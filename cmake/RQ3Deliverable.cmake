# One function declares every library of the project, platform stand-in and system alike.
#
#   rq3_library(<Name> [MODULE] [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
#
# The calling directory holds public/ (exported headers), src/ (sources and private
# headers) and optionally tests/ (<Unit>Test.cpp files, built into <Name>Tests).
# Sources are picked up from src/ so that several people can add files to one
# library without touching its CMakeLists.txt.
#
#   rq3_deliverable(...)  the same, for the system's own deliverables under src/.
#   rq3_executable(<Name> [MAIN <file>] [PRIVATE_DEPS ...] [TEST_DEPS ...])  a program from src/:
#       the main file (default main.cpp) is the program's entry; the other sources form the static
#       library <Name>Program that the tests run in-process. The tests (<Name>Tests) also get the
#       built program's path as RQ3_PROGRAM_PATH, to run it as a process.
#   rq3_benchmark(<Name> SOURCES ... DEPS ...)  a Google Benchmark program, not a test.

function(_rq3_add_tests name)
  cmake_parse_arguments(T "" "LIB" "DEPS" ${ARGN})
  if(NOT T_LIB)
    set(T_LIB ${name})
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT _tests)
    return()
  endif()
  add_executable(${name}Tests ${_tests})
  target_include_directories(${name}Tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${name}Tests PRIVATE ${T_LIB} ${T_DEPS} rq3-testing GTest::gtest GTest::gtest_main)
  set_target_properties(${name}Tests PROPERTIES ENABLE_EXPORTS ON)
  gtest_discover_tests(${name}Tests
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${name})
endfunction()

function(rq3_library name)
  cmake_parse_arguments(L "MODULE;NO_TESTS" "" "PUBLIC_DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  # Recursive: a library may sort its sources into sub-folders (document tools do).
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/*.c)
  if(L_MODULE)
    add_library(${name} MODULE ${_srcs})
    set_target_properties(${name} PROPERTIES PREFIX "" )
  elseif(_srcs)
    add_library(${name} STATIC ${_srcs})
  else()
    add_library(${name} INTERFACE)
  endif()
  if(_srcs)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/public
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_PUBLIC_DEPS} PRIVATE ${L_PRIVATE_DEPS})
    # The deliverables import one another in rings; static libraries resolve that by repetition.
    set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
  else()
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/public)
    target_link_libraries(${name} INTERFACE ${L_PUBLIC_DEPS})
  endif()
  if(NOT L_NO_TESTS)
    _rq3_add_tests(${name} DEPS ${L_TEST_DEPS})
  endif()
endfunction()

function(rq3_deliverable name)
  rq3_library(${name} ${ARGN})
endfunction()

function(rq3_executable name)
  cmake_parse_arguments(E "" "MAIN" "PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  if(NOT E_MAIN)
    set(E_MAIN main.cpp)
  endif()
  set(_main ${CMAKE_CURRENT_SOURCE_DIR}/src/${E_MAIN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  list(REMOVE_ITEM _srcs ${_main})
  add_executable(${name} ${_main})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  if(NOT _srcs)
    target_link_libraries(${name} PRIVATE ${E_PRIVATE_DEPS})
    return()
  endif()
  add_library(${name}Program STATIC ${_srcs})
  target_include_directories(${name}Program PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name}Program PUBLIC ${E_PRIVATE_DEPS})
  target_link_libraries(${name} PRIVATE ${name}Program)
  _rq3_add_tests(${name} LIB ${name}Program DEPS ${E_TEST_DEPS})
  if(TARGET ${name}Tests)
    add_dependencies(${name}Tests ${name})
    target_compile_definitions(${name}Tests PRIVATE RQ3_PROGRAM_PATH="$<TARGET_FILE:${name}>")
  endif()
endfunction()

function(rq3_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT RQ3_BENCHMARKS)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()

# Adds every child folder that has a CMakeLists.txt, so that a new library needs
# no edit of its parent folder.
function(rq3_add_subdirectories)
  file(GLOB _children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endfunction()
