# libFuzzer targets for every file reader: fuzz/NAME_fuzz.cpp becomes the program
# NAME_fuzz in the build's fuzz/ folder, run against the game's own sources. Needs clang
# and the address and undefined-behaviour sanitizers, e.g.
#   cmake -S . -B build-fuzz -DZELVAR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
#         -DZELVAR_SANITIZE=address,undefined -DZELVAR_SDL=OFF -DZELVAR_TESTS=OFF
#   cmake --build build-fuzz --target fuzz-all
#   build-fuzz/fuzz/level_file_fuzz CORPUS_COPY fuzz/corpus/level_file -dict=fuzz/level_file.dict
option(ZELVAR_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(NOT ZELVAR_FUZZ)
  return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZELVAR_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
endif()
if(NOT ZELVAR_SANITIZE MATCHES "address")
  message(FATAL_ERROR "ZELVAR_FUZZ needs -DZELVAR_SANITIZE=address,undefined")
endif()

# Coverage feedback from the game code and the bot module, not only from the targets;
# none from the pixel loops named in coverage_ignore.txt.
target_compile_options(zelvar_core PRIVATE -fsanitize=fuzzer-no-link
  -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/coverage_ignore.txt)
target_compile_options(platform_headless PRIVATE -fsanitize=fuzzer-no-link)
target_compile_options(replay_reader PRIVATE -fsanitize=fuzzer-no-link)
# The bot module's comparisons are on positions the input reaches only through many
# ticks: edge coverage only, without the comparison tracing that doubles its cost.
target_compile_options(tovik PRIVATE -fsanitize=fuzzer-no-link -fno-sanitize-coverage=trace-cmp)

file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_fuzz.cpp)
add_custom_target(fuzz-all)
foreach(src ${FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE zelvar_headless)
  # The input-sequence target starts the program with the shipped data.
  target_compile_definitions(${name} PRIVATE ZELVAR_GAME_DIR="${GAME_DIR}")
  add_dependencies(${name} zelvar-content)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz
    BUILD_RPATH ${GAME_DIR})
  add_dependencies(fuzz-all ${name})
endforeach()
# zelvar-replay's script reader.
target_sources(replay_script_fuzz PRIVATE $<TARGET_OBJECTS:replay_reader>)
target_include_directories(replay_script_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/tools)

# zelvar-replay that also writes the input it plays in the input-sequence target's byte
# form (fuzz/record_inputs.cpp; used by fuzz/make_input_seeds.sh).
set(RECORDED_CALLS
  _ZN8headless11PushMessageEjjj _ZN8headless11PushKeyDownEj _ZN8headless9PushKeyUpEj _ZN8headless7PushKeyEj
  _ZN8headless13PushMouseMoveEii _ZN8headless9PushClickEii _ZN8headless9PushTicksEi _ZN8headless8PushIdleEi
  _ZN8headless10QueueMouseEiii)
add_executable(zelvar-replay-record ${CMAKE_SOURCE_DIR}/tools/zelvar-replay.cpp ${CMAKE_CURRENT_LIST_DIR}/record_inputs.cpp
  $<TARGET_OBJECTS:replay_reader> $<TARGET_OBJECTS:replay_player>)
target_include_directories(zelvar-replay-record PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(zelvar-replay-record PRIVATE zelvar_tools zelvar_headless)
foreach(call ${RECORDED_CALLS})
  target_link_options(zelvar-replay-record PRIVATE -Wl,--wrap=${call})
endforeach()
set_target_properties(zelvar-replay-record PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz
  BUILD_RPATH ${GAME_DIR})
