# One static library per core subsystem folder, so a subsystem builds and tests on its own.
# vellora_module(NAME DEPS ...) globs core/NAME/*.cc; a folder with no sources yet is skipped.
set(VELLORA_MODULES "" CACHE INTERNAL "")

function(vellora_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cc)
  if(NOT srcs)
    return()
  endif()
  # A sibling subsystem that has no sources yet is left out rather than linked as -lvellora_x.
  set(deps "")
  foreach(d IN LISTS ARG_DEPS)
    if(d MATCHES "^vellora_" AND NOT TARGET ${d})
      continue()
    endif()
    list(APPEND deps ${d})
  endforeach()
  add_library(vellora_${name} STATIC ${srcs})
  target_include_directories(vellora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/core)
  target_link_libraries(vellora_${name} PUBLIC nlohmann_json::nlohmann_json ${deps})
  set(VELLORA_MODULES ${VELLORA_MODULES} ${name} CACHE INTERNAL "")
endfunction()

# Tests of one subsystem: tests/core/NAME/*_test.cc into the executable vellora_NAME_tests.
function(vellora_module_tests name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/core/${name}/*.cc)
  if(NOT srcs OR NOT TARGET vellora_${name})
    return()
  endif()
  add_executable(vellora_${name}_tests ${srcs})
  target_include_directories(vellora_${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(vellora_${name}_tests PRIVATE vellora_${name} GTest::gtest_main GTest::gmock
                        ${ARGN})
  target_compile_definitions(vellora_${name}_tests PRIVATE
    VELLORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VELLORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(vellora_${name}_tests DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS "core;${name}")
endfunction()
