# Shared build rules for every Zentak target.

if(ZK_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(ZK_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT ZK_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ZK_SANITIZE must be empty, address or thread, not '${ZK_SANITIZE}'")
endif()

# Libraries and executables find their siblings in the build tree and, once installed, beside
# themselves; the device loader relies on the platform libraries being shared, so that a host and
# every library it loads see one class registry, one run loop and one notification centre.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

function(zk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# zk_library(NAME SOURCES ... [INCLUDE dir] [DEPS ...] [PRIVATE_DEPS ...])
# One shared library per module; headers are included relative to INCLUDE (default: the
# directory above the module), so a target sees only the headers of what it links.
function(zk_library name)
  cmake_parse_arguments(ARG "" "INCLUDE" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  if(NOT ARG_INCLUDE)
    get_filename_component(ARG_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  endif()
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
  zk_warnings(${name})
endfunction()

# zk_test(NAME SOURCES ... [DEPS ...] [CONCURRENCY])
# One GoogleTest binary; every test case runs in a process of its own, so process-wide state
# (class tables, settings, the run loop) starts fresh in every test.
function(zk_test name)
  cmake_parse_arguments(ARG "CONCURRENCY" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN/../lib")
  zk_warnings(${name})
  set(labels unit)
  if(ARG_CONCURRENCY)
    set(labels concurrency)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${labels}" TIMEOUT 120)
endfunction()
