# The layers point down. Run by ctest as a script:
#   cmake -DSOURCE_DIR=<project> -DGAME_LINKS=<zlm_game's link libraries> -P check_layers.cmake
# Fails, naming every offending line, when
#   - a file under src/game/model includes a controller or view header (the model reports
#     upward by signals, return values and calls through G, never by including its callers);
#   - a file under src/ or tools/ includes a header that lives under tests/, or a CMake file
#     there puts tests/ on an include path (the game and its tools never build on test code);
#   - the game library does not link the game shell's library (zlm_lib_minigames).

cmake_minimum_required(VERSION 3.25)

set(problems "")

function(includes_of file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(include_path line out)
  string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" path "${line}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# 1. The world model includes no controller or view.
file(GLOB_RECURSE model_files "${SOURCE_DIR}/src/game/model/*.hpp" "${SOURCE_DIR}/src/game/model/*.cpp")
foreach(file IN LISTS model_files)
  includes_of("${file}" lines)
  foreach(line IN LISTS lines)
    include_path("${line}" path)
    if(path MATCHES "(^|/)(controller|view)/")
      file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
      list(APPEND problems "${rel}: the model includes \"${path}\"")
    endif()
  endforeach()
endforeach()

# 2. Nothing in src/ or tools/ includes test code.
file(GLOB_RECURSE code_files
  "${SOURCE_DIR}/src/*.hpp" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h"
  "${SOURCE_DIR}/tools/*.hpp" "${SOURCE_DIR}/tools/*.cpp" "${SOURCE_DIR}/tools/*.h")
foreach(file IN LISTS code_files)
  get_filename_component(dir "${file}" DIRECTORY)
  includes_of("${file}" lines)
  foreach(line IN LISTS lines)
    include_path("${line}" path)
    set(from_tests FALSE)
    if(path MATCHES "(^|/)tests/")
      set(from_tests TRUE)
    elseif(EXISTS "${SOURCE_DIR}/tests/${path}" AND NOT EXISTS "${SOURCE_DIR}/src/${path}"
           AND NOT EXISTS "${SOURCE_DIR}/tools/${path}" AND NOT EXISTS "${dir}/${path}")
      set(from_tests TRUE)
    endif()
    if(from_tests)
      file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
      list(APPEND problems "${rel}: includes \"${path}\" from tests/")
    endif()
  endforeach()
endforeach()
file(GLOB_RECURSE cmake_files "${SOURCE_DIR}/src/CMakeLists.txt" "${SOURCE_DIR}/tools/CMakeLists.txt")
foreach(file IN LISTS cmake_files)
  file(STRINGS "${file}" lines REGEX "[/}]tests([/ )\"]|$)")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#")
      continue()
    endif()
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
    list(APPEND problems "${rel}: puts tests/ on a path: ${line}")
  endforeach()
endforeach()

# 3. The game stands on the game shell.
if(NOT "zlm_lib_minigames" IN_LIST GAME_LINKS)
  list(APPEND problems "zlm_game does not link zlm_lib_minigames (links: ${GAME_LINKS})")
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
message(STATUS "Layers point down")
