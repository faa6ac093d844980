# Declares the project's libraries and programs from the table of cmake/RQ3Deliverables.cmake.
#
#   rq3_deliverable(<Name>)  the entry <Name> of the table, from the folder the table gives it:
#       library, plugin  a static library of src/ (recursive; an INTERFACE library when there are no
#                        sources), public/ exported, src/ private;
#       module           a module of src/, built into <build>/modules, linking nothing: it gets the
#                        headers of its dependencies only and resolves against the program that loads it;
#       program          src/main.cpp is the program's entry; the other sources form <Name>Program,
#                        which the tests run in-process (they also get the program as RQ3_PROGRAM_PATH).
#     Tests: the files tests/*.cpp, built into <Name>Tests with the library, its PRIVATE and TEST
#     dependencies, rq3-testing and GoogleTest; registered with CTest under the label <Name>, each
#     with a time-out of RQ3_TEST_TIMEOUT seconds. Modules get no automatic tests. A tests/data
#     folder (files the tests compare with) is named to the tests by RQ3_TEST_DATA.
#   rq3_library(<Name>)      the same, for the platform stand-in and the test support libraries.
#   rq3_benchmark(<Name> SOURCES ... DEPS ...)  a Google Benchmark program, not a test; its
#     dependencies are libraries of the table.
#   rq3_add_tests_of(<target> LABEL <label>)  registers a hand-made GoogleTest binary like the others.
#   rq3_add_subdirectories()  adds every child folder that has a CMakeLists.txt.
#
# The libraries of the table's ring import one another: wherever a target outside the ring links one
# of them, it links all built members as one group ($<LINK_GROUP:RESCAN,...>), which the linker scans
# until nothing new resolves. At the end of the configuration every target's sources and links are
# written to <build>/rq3-build-graph.cmake for the dependency check, which then checks the table's
# cycles and every target's links (cmake/RQ3Check.cmake).

include(RQ3Table)
get_filename_component(_rq3_top ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
rq3_read_table(${_rq3_top})
if(RQ3_TABLE_ERRORS)
  string(REPLACE ";" "\n  " _rq3_errors "${RQ3_TABLE_ERRORS}")
  message(FATAL_ERROR "cmake/RQ3Deliverables.cmake:\n  ${_rq3_errors}")
endif()

set(RQ3_TEST_TIMEOUT 60 CACHE STRING "Seconds a test may run before CTest fails it")

set(RQ3_RING_BUILT)
foreach(_rq3_member ${RQ3_RING})
  if(RQ3_${_rq3_member}_BUILT)
    list(APPEND RQ3_RING_BUILT ${_rq3_member})
  endif()
endforeach()
string(REPLACE ";" "," _rq3_group_items "${RQ3_RING_BUILT}")
set(RQ3_RING_GROUP "$<LINK_GROUP:RESCAN,${_rq3_group_items}>")

# The link items of a target for these table names: the ring's members become the one group.
function(_rq3_link_items out target)
  set(_items)
  set(_ring FALSE)
  rq3_in_list(_in_ring ${target} ${RQ3_RING})
  foreach(_dep ${ARGN})
    if(DEFINED RQ3_${_dep}_KIND)
      if(NOT RQ3_${_dep}_BUILT)
        message(FATAL_ERROR "${target} needs ${_dep}, which is not built yet "
                            "(${RQ3_${_dep}_FOLDER} has no CMakeLists.txt)")
      endif()
      if(_dep IN_LIST RQ3_RING AND NOT _in_ring)
        set(_ring TRUE)
        continue()
      endif()
    elseif(NOT _dep IN_LIST RQ3_EXTERNALS)
      message(FATAL_ERROR "${target} needs ${_dep}, which cmake/RQ3Deliverables.cmake does not list")
    endif()
    list(APPEND _items ${_dep})
  endforeach()
  if(_ring)
    list(APPEND _items "${RQ3_RING_GROUP}")
  endif()
  set(${out} "${_items}" PARENT_SCOPE)
endfunction()

# The entry of a rq3_deliverable call, checked against the folder it is called from.
function(_rq3_entry_here name)
  if(NOT DEFINED RQ3_${name}_KIND)
    message(FATAL_ERROR "${name} is not in cmake/RQ3Deliverables.cmake: add its line there first")
  endif()
  file(RELATIVE_PATH _here ${RQ3_TOP} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT _here STREQUAL RQ3_${name}_FOLDER)
    message(FATAL_ERROR "${name} is declared in ${_here}, but the table puts it in ${RQ3_${name}_FOLDER}")
  endif()
endfunction()

function(rq3_add_tests_of target)
  cmake_parse_arguments(T "" "LABEL" "" ${ARGN})
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${RQ3_TEST_TIMEOUT})
endfunction()

function(_rq3_add_tests name lib)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT _tests)
    return()
  endif()
  add_executable(${name}Tests ${_tests})
  target_include_directories(${name}Tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  _rq3_link_items(_deps ${name}Tests ${RQ3_${name}_PRIVATE} ${RQ3_${name}_TEST} rq3-testing)
  if(lib IN_LIST RQ3_RING_BUILT)
    list(APPEND _deps "${RQ3_RING_GROUP}")
  else()
    list(PREPEND _deps ${lib})
  endif()
  list(REMOVE_DUPLICATES _deps)
  target_link_libraries(${name}Tests PRIVATE ${_deps} GTest::gtest GTest::gtest_main)
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests/data)
    target_compile_definitions(${name}Tests PRIVATE RQ3_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  endif()
  # The committed samples (installation, assembly, settings), which a test copies where it runs.
  target_compile_definitions(${name}Tests PRIVATE RQ3_SAMPLES="${RQ3_TOP}/samples")
  set_target_properties(${name}Tests PROPERTIES ENABLE_EXPORTS ON RQ3_ENTRY ${name} RQ3_ROLE tests)
  rq3_add_tests_of(${name}Tests LABEL ${name})
endfunction()

function(_rq3_static name)
  # Recursive: a library may sort its sources into sub-folders (document tools do).
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/*.c)
  _rq3_link_items(_public ${name} ${RQ3_${name}_PUBLIC})
  _rq3_link_items(_private ${name} ${RQ3_${name}_PRIVATE})
  if(_srcs)
    add_library(${name} STATIC ${_srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/public
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    if(RQ3_RING_GROUP IN_LIST _public)
      list(REMOVE_ITEM _private "${RQ3_RING_GROUP}")
    endif()
    target_link_libraries(${name} PUBLIC ${_public} PRIVATE ${_private})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/public)
    target_link_libraries(${name} INTERFACE ${_public})
  endif()
  set_target_properties(${name} PROPERTIES RQ3_ENTRY ${name} RQ3_ROLE library)
  _rq3_add_tests(${name} ${name})
endfunction()

function(_rq3_module name)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/*.c)
  add_library(${name} MODULE ${_srcs})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules
                                           RQ3_ENTRY ${name} RQ3_ROLE library)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/public ${CMAKE_CURRENT_SOURCE_DIR}/src)
  rq3_closure(_headers ${RQ3_${name}_PUBLIC} ${RQ3_${name}_PRIVATE})
  foreach(_dep ${_headers})
    if(DEFINED RQ3_${_dep}_KIND)
      target_include_directories(${name} PRIVATE ${RQ3_TOP}/${RQ3_${_dep}_FOLDER}/public)
    endif()
  endforeach()
endfunction()

function(_rq3_program name)
  set(_main ${CMAKE_CURRENT_SOURCE_DIR}/src/main.cpp)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  list(REMOVE_ITEM _srcs ${_main})
  _rq3_link_items(_deps ${name} ${RQ3_${name}_PUBLIC} ${RQ3_${name}_PRIVATE})
  add_executable(${name} ${_main})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON RQ3_ENTRY ${name} RQ3_ROLE program)
  if(NOT _srcs)
    target_link_libraries(${name} PRIVATE ${_deps})
    return()
  endif()
  add_library(${name}Program STATIC ${_srcs})
  target_include_directories(${name}Program PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name}Program PUBLIC ${_deps})
  set_target_properties(${name}Program PROPERTIES RQ3_ENTRY ${name} RQ3_ROLE program)
  target_link_libraries(${name} PRIVATE ${name}Program)
  _rq3_add_tests(${name} ${name}Program)
  if(TARGET ${name}Tests)
    add_dependencies(${name}Tests ${name})
    target_compile_definitions(${name}Tests PRIVATE RQ3_PROGRAM_PATH="$<TARGET_FILE:${name}>")
  endif()
endfunction()

function(rq3_deliverable name)
  if(ARGN)
    message(FATAL_ERROR "rq3_deliverable(${name} ${ARGN}): a deliverable's dependencies and kind are its "
                        "line in cmake/RQ3Deliverables.cmake; the call takes the name only")
  endif()
  _rq3_entry_here(${name})
  set(_kind ${RQ3_${name}_KIND})
  if(_kind STREQUAL "module")
    _rq3_module(${name})
  elseif(_kind STREQUAL "program")
    _rq3_program(${name})
  elseif(_kind STREQUAL "consumer")
    message(FATAL_ERROR "${name} is a folder of consumers: its targets are declared by hand")
  else()
    _rq3_static(${name})
  endif()
endfunction()

function(rq3_library name)
  rq3_deliverable(${name} ${ARGN})
endfunction()

function(rq3_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT RQ3_BENCHMARKS)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  _rq3_link_items(_deps ${name} ${B_DEPS})
  target_link_libraries(${name} PRIVATE ${_deps} benchmark::benchmark)
  rq3_entry_of_path(_entry ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RQ3_ENTRY "${_entry}" RQ3_ROLE benchmark)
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

# ---- The build graph, for the dependency check ----

function(_rq3_graph_of_directory dir out_text)
  set(_text "")
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(_sources ${_t} SOURCES)
    get_target_property(_dir ${_t} SOURCE_DIR)
    set(_links)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_links ${_t} LINK_LIBRARIES)
    endif()
    get_target_property(_interface ${_t} INTERFACE_LINK_LIBRARIES)
    get_target_property(_entry ${_t} RQ3_ENTRY)
    get_target_property(_role ${_t} RQ3_ROLE)
    foreach(_var _sources _links _interface _entry _role)
      if(NOT ${_var})
        set(${_var} "")
      endif()
    endforeach()
    string(APPEND _text "list(APPEND RQ3G_TARGETS [==[${_t}]==])\n"
                        "set([==[RQ3G_${_t}_TYPE]==] [==[${_type}]==])\n"
                        "set([==[RQ3G_${_t}_DIR]==] [==[${_dir}]==])\n"
                        "set([==[RQ3G_${_t}_SOURCES]==] [==[${_sources}]==])\n"
                        "set([==[RQ3G_${_t}_LINKS]==] [==[${_links};${_interface}]==])\n"
                        "set([==[RQ3G_${_t}_ENTRY]==] [==[${_entry}]==])\n"
                        "set([==[RQ3G_${_t}_ROLE]==] [==[${_role}]==])\n")
  endforeach()
  get_property(_children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_child ${_children})
    _rq3_graph_of_directory(${_child} _child_text)
    string(APPEND _text "${_child_text}")
  endforeach()
  set(${out_text} "${_text}" PARENT_SCOPE)
endfunction()

function(_rq3_finish_configure)
  foreach(_name ${RQ3_ENTRIES})
    if(RQ3_${_name}_BUILT AND NOT RQ3_${_name}_KIND STREQUAL "consumer" AND NOT TARGET ${_name})
      message(FATAL_ERROR "${RQ3_${_name}_FOLDER}/CMakeLists.txt declares no target ${_name}: "
                          "it should call rq3_deliverable(${_name})")
    endif()
  endforeach()
  _rq3_graph_of_directory(${RQ3_TOP} _text)
  file(WRITE ${CMAKE_BINARY_DIR}/rq3-build-graph.cmake
       "# Written by the configuration: every target's sources and links, for cmake/RQ3Check.cmake.\n${_text}")
  # A cycle or a link that the table does not hold stops here, with the check's message.
  execute_process(COMMAND ${CMAKE_COMMAND} -DRQ3_BUILD_DIR=${CMAKE_BINARY_DIR} "-DRQ3_CHECK_PARTS=cycles;links"
                          -P ${RQ3_TOP}/cmake/RQ3Check.cmake
                  RESULT_VARIABLE _failed OUTPUT_QUIET)
  if(_failed)
    message(FATAL_ERROR "The build graph does not match cmake/RQ3Deliverables.cmake (see above).")
  endif()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _rq3_finish_configure)

# Programs are entries of kind program now.
function(rq3_executable name)
  message(FATAL_ERROR "rq3_executable(${name}): give ${name} a line of kind program in "
                      "cmake/RQ3Deliverables.cmake and call rq3_deliverable(${name})")
endfunction()
