# Helpers shared by every folder of the tree.

include(GoogleTest)

# Adds each listed folder below the current one that holds a CMakeLists.txt.
function(zarn_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# With Ninja, moc's step remembers the files it read last time and does not run again when a
# file is added to the folder, so a new Q_OBJECT class would never reach moc in an existing build
# directory. When the folder's file list changes, the step's stamp is removed to make it run.
function(zarn_refresh_autogen name)
  file(GLOB headers ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_files.txt)
  set(files "${ARGN};${headers}")
  if(EXISTS ${list_file})
    file(READ ${list_file} known)
  endif()
  if(NOT "${known}" STREQUAL "${files}")
    file(WRITE ${list_file} "${files}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
endfunction()

# zarn_library(NAME [DEPS lib...]): a library of every .c/.cpp in the folder. It is static
# unless the folder's tree sets ZARN_LIBRARY_TYPE to SHARED: the run time and the shell are
# shared libraries, so that the program and every module application loaded into it use one
# copy of each piece of state (the publics, the key map, the open tables, the seams).
function(zarn_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "\\.h$")
  if(NOT sources)
    # A folder whose code has not been written yet still gives a target to link against.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  if(NOT ZARN_LIBRARY_TYPE)
    set(ZARN_LIBRARY_TYPE STATIC)
  endif()
  add_library(${name} ${ZARN_LIBRARY_TYPE} ${sources})
  zarn_shared_library_options(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  zarn_refresh_autogen(${name} ${sources})
endfunction()

# A shared library of the tree resolves every symbol at link time, so that a missing
# dependency shows in the build and not when a module is loaded. Its calls of its own
# functions are not interposed (nothing of the tree is replaced by preloading), so the
# compiler may inline them and call them directly rather than through the PLT.
function(zarn_shared_library_options name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
    target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  endif()
endfunction()

# zarn_test(NAME [SOURCES file...] [DEPS lib...]): one GoogleTest binary, one CTest entry.
# Without SOURCES every *_test.cpp of the folder is taken.
function(zarn_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ZARN_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    ZARN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZARN_TEST_ARTIFACTS="${CMAKE_BINARY_DIR}/test-artifacts")
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# A run of the real programs on a private X server (tests/support/desktop.sh): the script gets
# zarnadm, zarn and the screenshot folder. Such runs take one at a time, since several X servers
# with their window managers and programs starting at once make a loaded machine miss timings.
function(zarn_desktop_test name script)
  add_test(NAME ${name}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} $<TARGET_FILE:zarnadm> $<TARGET_FILE:zarn>
                   ${PROJECT_SOURCE_DIR}/test-artifacts)
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK desktop)
endfunction()
