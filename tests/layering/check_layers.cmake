# The layers point down. Run by ctest as a script:
#   cmake -DSOURCE_DIR=<project> -DGAME_LINKS=<zlm_game's link libraries> -P check_layers.cmake
#   cmake -DSELF_TEST=ON -P check_layers.cmake   (the table of cases below, on made-up includes)
# Fails, naming every offending line, when
#   - a file includes a header of a layer it may not stand on (the table of layers below:
#     platform <- lib foundation <- multiplatform, widgets <- minigames <- game <- app; tools
#     stand on src/, benchmarks on src/ and the tests' fixtures);
#   - a file under src/game/model includes a controller or view header, or a header outside
#     the model that itself includes one (a forwarding header): the model reports upward by
#     signals, return values and calls through G, never by including its callers;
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

# ---- The layers -------------------------------------------------------------------------------
# The layer a project path (relative to the project) belongs to; "" for none of them.
function(layer_of rel out)
  set(layer "")
  if(rel MATCHES "^src/platform/")
    set(layer platform)
  elseif(rel MATCHES "^src/lib/multiplatform/")
    set(layer multiplatform)
  elseif(rel MATCHES "^src/lib/widgets/")
    set(layer widgets)
  elseif(rel MATCHES "^src/lib/(minigames|sound)/")
    set(layer minigames)
  elseif(rel MATCHES "^src/lib/")
    set(layer foundation)
  elseif(rel MATCHES "^src/game/")
    set(layer game)
  elseif(rel MATCHES "^src/app/")
    set(layer app)
  elseif(rel MATCHES "^tools/")
    set(layer tools)
  elseif(rel MATCHES "^bench/")
    set(layer bench)
  elseif(rel MATCHES "^tests/support/")
    set(layer test_support)
  elseif(rel MATCHES "^tests/")
    set(layer tests)
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# What each layer may include: itself and the layers below it.
set(below_platform platform)
set(below_foundation platform foundation)
set(below_multiplatform ${below_foundation} multiplatform)
set(below_widgets ${below_foundation} widgets)
set(below_minigames ${below_foundation} multiplatform widgets minigames)
set(below_game ${below_minigames} game)
set(below_app ${below_game} app)
set(below_tools ${below_game} tools)
set(below_bench ${below_game} bench test_support tests)

# The project path an include of `from` (a project path) reaches, resolved as the compiler
# does: beside the including file first, then the include roots; "" when it is none of ours
# (a generated or system header).
function(resolve_include from path out)
  get_filename_component(dir "${from}" DIRECTORY)
  set(found "")
  foreach(candidate "${dir}/${path}" "src/${path}" "tools/${path}" "tests/${path}")
    if(EXISTS "${SOURCE_DIR}/${candidate}")
      get_filename_component(abs "${SOURCE_DIR}/${candidate}" ABSOLUTE)
      file(RELATIVE_PATH found "${SOURCE_DIR}" "${abs}")
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Appends to `problems` when `from` (a project path) including `target` (a project path)
# points up or sideways.
function(check_edge from target)
  layer_of("${from}" from_layer)
  layer_of("${target}" to_layer)
  if(from_layer STREQUAL "" OR to_layer STREQUAL "" OR NOT DEFINED below_${from_layer})
    return()
  endif()
  if(NOT to_layer IN_LIST below_${from_layer})
    set(problems ${problems} "${from}: the ${from_layer} layer includes ${to_layer}'s \"${target}\"" PARENT_SCOPE)
  endif()
endfunction()

# Appends to `problems` when the model file `from` includes `path`, a header whose own include
# paths are `reached_includes`, and so reaches a controller or view: directly, or through a
# header outside the model that forwards to one.
function(check_model_include from path reached_includes)
  if(path MATCHES "(^|/)(controller|view)/")
    set(problems ${problems} "${from}: the model includes \"${path}\"" PARENT_SCOPE)
    return()
  endif()
  if(path MATCHES "(^|/)model/")
    return()
  endif()
  foreach(inner IN LISTS reached_includes)
    if(inner MATCHES "(^|/)(controller|view)/")
      set(problems ${problems} "${from}: the model includes \"${path}\", which includes \"${inner}\"" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

if(SELF_TEST)
  # from, reached file, whether it is allowed
  set(cases
    "src/platform/display/stage.cpp|src/platform/runtime/clock.hpp|yes"
    "src/platform/display/stage.cpp|src/lib/log/log.hpp|no"
    "src/lib/utils/value.cpp|src/platform/runtime/clock.hpp|yes"
    "src/lib/utils/value.cpp|src/lib/multiplatform/external_api.hpp|no"
    "src/lib/err.hpp|src/lib/widgets/assets.hpp|no"
    "src/lib/multiplatform/external_api.cpp|src/lib/widgets/assets.hpp|no"
    "src/lib/widgets/assets.cpp|src/lib/multiplatform/external_api.hpp|no"
    "src/lib/widgets/assets.cpp|src/lib/minigames/mini_game.hpp|no"
    "src/lib/sound/sound_group.cpp|src/lib/minigames/mini_game.hpp|yes"
    "src/lib/minigames/mini_game.cpp|src/game/g.hpp|no"
    "src/game/g.cpp|src/app/main.cpp|no"
    "src/game/g.cpp|tests/support/temp_dir.hpp|no"
    "src/app/main.cpp|src/game/controller/c_main.hpp|yes"
    "tools/headless/headless_run.hpp|src/game/g.hpp|yes"
    "tools/headless/headless_run.hpp|tests/support/temp_dir.hpp|no"
    "bench/bench_boot.cpp|tests/support/temp_dir.hpp|yes"
    "bench/bench_server.cpp|tests/lib/minigames/server_fixture.hpp|yes"
    "bench/bench_boot.cpp|src/app/main.cpp|no")
  set(failures "")
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 from)
    list(GET parts 1 target)
    list(GET parts 2 allowed)
    set(problems "")
    check_edge("${from}" "${target}")
    if(allowed STREQUAL "yes" AND problems)
      list(APPEND failures "refused an allowed include: ${from} -> ${target}")
    elseif(allowed STREQUAL "no" AND NOT problems)
      list(APPEND failures "let an upward include through: ${from} -> ${target}")
    endif()
  endforeach()
  # model file, included path, that header's own includes ("," between), whether it is allowed
  set(model_cases
    "src/game/model/member.cpp|game/g.hpp|lib/utils/json.hpp|yes"
    "src/game/model/member.cpp|game/model/model_signals.hpp|platform/signals/signal.hpp|yes"
    "src/game/model/member.cpp|game/controller/c_ui.hpp||no"
    "src/game/model/map/map.hpp|game/view/map_view.hpp||no"
    "src/game/model/map/elements/referee.cpp|game/services/c_sound.hpp|game/controller/c_sound.hpp|no"
    "src/game/model/member.cpp|game/services/screens.hpp|lib/utils/json.hpp,game/view/ui/v_dialog.hpp|no")
  foreach(case IN LISTS model_cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 from)
    list(GET parts 1 path)
    list(GET parts 2 reached)
    list(GET parts 3 allowed)
    string(REPLACE "," ";" reached "${reached}")
    set(problems "")
    check_model_include("${from}" "${path}" "${reached}")
    if(allowed STREQUAL "yes" AND problems)
      list(APPEND failures "refused a model include: ${from} -> ${path}")
    elseif(allowed STREQUAL "no" AND NOT problems)
      list(APPEND failures "let the model reach a caller: ${from} -> ${path}")
    endif()
  endforeach()
  if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Layer table wrong:\n  ${text}")
  endif()
  message(STATUS "The layer table refuses what points up")
  return()
endif()

# 0. Every include stands on a layer below (or its own).
file(GLOB_RECURSE layered_files
  "${SOURCE_DIR}/src/*.hpp" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h"
  "${SOURCE_DIR}/tools/*.hpp" "${SOURCE_DIR}/tools/*.cpp"
  "${SOURCE_DIR}/bench/*.hpp" "${SOURCE_DIR}/bench/*.cpp")
foreach(file IN LISTS layered_files)
  file(RELATIVE_PATH from "${SOURCE_DIR}" "${file}")
  includes_of("${file}" lines)
  foreach(line IN LISTS lines)
    include_path("${line}" path)
    resolve_include("${from}" "${path}" target)
    if(NOT target STREQUAL "")
      check_edge("${from}" "${target}")
    endif()
  endforeach()
endforeach()

# 1. The world model includes no controller or view, not even through a forwarding header.
file(GLOB_RECURSE model_files "${SOURCE_DIR}/src/game/model/*.hpp" "${SOURCE_DIR}/src/game/model/*.cpp")
foreach(file IN LISTS model_files)
  file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
  includes_of("${file}" lines)
  foreach(line IN LISTS lines)
    include_path("${line}" path)
    resolve_include("${rel}" "${path}" target)
    set(reached "")
    if(NOT target STREQUAL "")
      includes_of("${SOURCE_DIR}/${target}" inner_lines)
      foreach(inner_line IN LISTS inner_lines)
        include_path("${inner_line}" inner)
        list(APPEND reached "${inner}")
      endforeach()
    endif()
    check_model_include("${rel}" "${path}" "${reached}")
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
