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
#   rq3_executable(<Name> [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])  a program from src/.
#   rq3_benchmark(<Name> SOURCES ... DEPS ...)  a Google Benchmark program, not a test.

function(_rq3_add_tests name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT _tests)
    return()
  endif()
  add_executable(${name}Tests ${_tests})
  target_include_directories(${name}Tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${name}Tests PRIVATE ${name} ${T_DEPS} rq3-testing GTest::gtest GTest::gtest_main)
  set_target_properties(${name}Tests PROPERTIES ENABLE_EXPORTS ON)
  gtest_discover_tests(${name}Tests
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${name})
endfunction()

function(rq3_library name)
  cmake_parse_arguments(L "MODULE;NO_TESTS" "" "PUBLIC_DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS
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
  cmake_parse_arguments(E "" "" "PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_executable(${name} ${_srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${E_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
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
