# Helpers that keep every target of the project on the same warnings and layout.
# Sources are gathered per folder, so adding a file needs no edit here.

function(zlm_warnings target)
  # gcc 12 at -O3 reports -Wrestrict on plain std::string concatenation (a known false
  # positive inside libstdc++), so that one warning stays off.
  # clang's -Wall also reports an override that hides its base's other overloads (the views'
  # setup) and struct/class mismatches between declarations; gcc 12 checks neither, and the
  # code is written to what gcc checks.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    $<$<CXX_COMPILER_ID:Clang>:-Wno-overloaded-virtual> $<$<CXX_COMPILER_ID:Clang>:-Wno-mismatched-tags>)
endfunction()

# zlm_layer(<name> DIRS <folders under src/> SHALLOW <folders, not recursed> DEPS <targets>)
# One static library per layer; an empty layer becomes an interface library.
function(zlm_layer name)
  cmake_parse_arguments(L "" "" "DIRS;SHALLOW;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS L_SHALLOW)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
    zlm_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# zlm_test_suite(<name> DIRS <folders under tests/> DEPS <targets> LABEL <label> PATTERN <glob>)
# One test program per layer; every *_test.cpp (or PATTERN) under the folders joins it.
function(zlm_test_suite name)
  cmake_parse_arguments(T "" "LABEL;PATTERN" "DIRS;SHALLOW;DEPS" ${ARGN})
  if(NOT T_PATTERN)
    set(T_PATTERN *_test.cpp)
  endif()
  set(sources)
  foreach(dir IN LISTS T_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/tests/${dir}/${T_PATTERN})
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS T_SHALLOW)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/${T_PATTERN})
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  add_executable(${name} ${sources} ${support})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ZLM_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZLM_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  zlm_warnings(${name})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()
