# The end-to-end test: the real SDL program on a virtual X display, driven with
# xdotool like a player. It needs the program, the bot module and the level tool, and
# for its gamepad part the program built with the scripted pad (ZELVAR_PAD_SCRIPT),
# which the player's program does not contain.
if(ZELVAR_SDL)
  add_executable(zelvar-pad-test src/shell/main.cpp ${SDL_BACKEND_SOURCES} tests/e2e/sdl_virtual_pad.cpp)
  target_link_libraries(zelvar-pad-test PRIVATE zelvar_core tovik SDL2::SDL2 Threads::Threads)
  set_target_properties(zelvar-pad-test PROPERTIES BUILD_RPATH "$ORIGIN")
  add_test(NAME e2e_xvfb COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/run_e2e.sh ${GAME_DIR} $<TARGET_FILE:zelvar-pad-test>)
  # The scripted pad stays out of the player's program: none of its words are in it.
  add_test(NAME game_has_no_test_pad
    COMMAND sh -c [=[
      for word in 'ZELVAR_PAD_SCRIPT' 'pad script passed' 'Zelvar test pad'; do
        grep -q "$word" "$2" || { echo "the test build lacks '$word': the check looks for the wrong words"; exit 1; }
        if grep -q "$word" "$1"; then echo "the player's program contains '$word'"; exit 1; fi
      done
    ]=] game_has_no_test_pad $<TARGET_FILE:zelvar> $<TARGET_FILE:zelvar-pad-test>)
  set_tests_properties(e2e_xvfb PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
  # The settings file on the real display; after e2e_xvfb, which installs the X tools.
  add_test(NAME e2e_settings COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/settings_e2e.sh ${GAME_DIR})
  set_tests_properties(e2e_settings PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE DEPENDS e2e_xvfb)
  # Level 2 chosen from the menu's level select on the real display.
  add_test(NAME e2e_level_select COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/level_select_e2e.sh ${GAME_DIR})
  set_tests_properties(e2e_level_select PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE DEPENDS e2e_xvfb)
  # The wider view filling a 1280 x 800 display, full screen; after e2e_xvfb, which
  # installs the X tools.
  add_test(NAME e2e_views COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/views_e2e.sh ${GAME_DIR})
  set_tests_properties(e2e_views PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE DEPENDS e2e_xvfb)
  # The settings screen by the keyboard alone and the pad alone, on the real display.
  add_test(NAME e2e_settings_screen
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/settings_screen_e2e.sh ${GAME_DIR} $<TARGET_FILE:zelvar-pad-test>)
  set_tests_properties(e2e_settings_screen PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE DEPENDS e2e_xvfb)
endif()

# Replays of the shipped level on the headless game (tools/zelvar-replay): each runs in
# a fresh copy of the game folder, so the event log it writes and reads is its own, with
# level 1 as the game's only level (the later levels are left out of the copy).
# walkthrough wins level 1 without debug keys; loss lets the bots kill the player; help
# reads the built help text on the help screen.
foreach(replay walkthrough loss help)
  add_test(NAME replay_${replay}
    COMMAND sh -c "work=$(mktemp -d) && cp -R \"$1\"/. \"$work\" && rm -f \"$work\"/level[2-9]*.dat && \"$work/zelvar-replay\" --dir \"$work\" \"$2\"; status=$?; rm -rf \"$work\"; exit $status"
            replay ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/${replay}.txt)
  set_tests_properties(replay_${replay} PROPERTIES TIMEOUT 60)
endforeach()

# Levels 2 and 3 won from a new game without debug keys, each played alone as the game's
# --level plays a designer's file; and the whole campaign in the shipped game folder.
foreach(level 2 3)
  add_test(NAME replay_level${level}
    COMMAND sh -c "work=$(mktemp -d) && cp -R \"$1\"/. \"$work\" && \"$work/zelvar-replay\" --dir \"$work\" --level \"$3\" \"$2\"; status=$?; rm -rf \"$work\"; exit $status"
            replay ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/level${level}.txt level${level}.dat)
  set_tests_properties(replay_level${level} PROPERTIES TIMEOUT 60)
endforeach()
add_test(NAME replay_campaign
  COMMAND sh -c "work=$(mktemp -d) && cp -R \"$1\"/. \"$work\" && \"$work/zelvar-replay\" --dir \"$work\" \"$2\"; status=$?; rm -rf \"$work\"; exit $status"
          replay ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/campaign.txt)
set_tests_properties(replay_campaign PROPERTIES TIMEOUT 120)

# The walkthrough again, with a trip to the menu at every objective it checks or waits
# for: back with ESC (menu_esc), or with F2, SPACE on the picture shown again, and ESC
# (menu_f2). Each trip must come back to the same objective, and the level must still be
# won: nothing of the level's progress may be undone by the menu.
foreach(trip esc f2)
  add_test(NAME replay_walkthrough_menu_${trip}
    COMMAND sh -c [=[
      work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
      cp -R "$1"/. "$work"
      rm -f "$work"/level[2-9]*.dat
      awk -v trip="$3" '
        { print }
        /^(expect objective|wait-objective|defend) / {
          if ($1 == "expect") { kind = $3; number = $4 } else { kind = $2; number = $3 }
          print "key ESC"; print "frames 1"; print "expect state Menu"
          if (trip == "f2") {
            print "key F2"; print "frames 1"; print "expect state Picture"
            print "key SPACE"; print "frames 1"; print "expect state Menu"
          }
          print "key ESC"; print "frames 1"; print "expect state Play"
          print "expect objective " kind " " number
          trips++
        }
        END { if (trips < 10) { print "only " trips " trips to the menu" > "/dev/stderr"; exit 1 } }
      ' "$2" >"$work/trips.txt" || exit 1
      "$work/zelvar-replay" --dir "$work" "$work/trips.txt"
    ]=] replay_walkthrough_menu ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/walkthrough.txt ${trip})
  set_tests_properties(replay_walkthrough_menu_${trip} PROPERTIES TIMEOUT 60)
endforeach()

# zelvar-level text: a line as wide as the help screen (77 letters, each one byte in the
# game's code page but two in UTF-8) is built; one letter more is refused and writes
# nothing, and so is a text larger than the game reads.
add_test(NAME level_tool_text_limits
  COMMAND sh -c [=[
    work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
    line() { printf 'ж%.0s' $(seq "$1"); echo; }
    check() {
      "$1" text "$work/in.txt" "$work/out.dat" >/dev/null 2>&1; got=$?
      [ "$got" = "$2" ] || { echo "$3: exit $got, expected $2"; exit 1; }
      if [ "$2" = 0 ]; then [ -s "$work/out.dat" ] || { echo "$3: nothing written"; exit 1; }
      elif [ -e "$work/out.dat" ]; then echo "$3: a file was written"; exit 1; fi
      rm -f "$work/out.dat"
    }
    line 77 >"$work/in.txt"; check "$1" 0 "77 letters"
    line 78 >"$work/in.txt"; check "$1" 1 "78 letters"
    line 70 >"$work/in.txt"  # doubled to 1024 lines: 73728 bytes in the game file
    for i in 1 2 3 4 5 6 7 8 9 10; do cat "$work/in.txt" "$work/in.txt" >"$work/twice"; mv "$work/twice" "$work/in.txt"; done
    check "$1" 1 "1024 lines"
  ]=] level_tool_text_limits $<TARGET_FILE:zelvar-level>)

# The real program's command line: help and version answer without opening a window,
# an unknown option prints the usage and exits 2.
if(ZELVAR_SDL)
  add_test(NAME game_start_options
    COMMAND sh -c [=[
      "$1" --help | grep -q -- '--window' || { echo "--help lists no --window"; exit 1; }
      "$1" --version | grep -q '^AI data from DLL:tovik' || { echo "--version without the bot module"; exit 1; }
      "$1" --bogus 2>"$2" >/dev/null; got=$?
      [ "$got" = 2 ] || { echo "--bogus: exit $got"; exit 1; }
      grep -q '^usage: zelvar' "$2" || { echo "--bogus: no usage"; exit 1; }
      "$1" --record /nonexistent-folder/x.demo 2>"$2" >/dev/null; got=$?
      [ "$got" = 2 ] || { echo "--record into a missing folder: exit $got"; exit 1; }
      grep -q 'cannot write the demo /nonexistent-folder/x.demo: No such file or directory' "$2" ||
        { echo "--record into a missing folder: no message"; exit 1; }
      # Neither a file that is not a demo nor a pipe is touched or waited on: refused
      # before the game starts.
      work=$(mktemp -d) && printf 'level data\n' >"$work/level1.dat" && mkfifo "$work/pipe" || exit 1
      for target in "$work/level1.dat" "$work/pipe"; do
        timeout 20 "$1" --record "$target" 2>"$2" >/dev/null; got=$?
        [ "$got" = 2 ] || { echo "--record $target: exit $got"; rm -rf "$work"; exit 1; }
        grep -q "cannot write the demo $target: $target is not a" "$2" ||
          { echo "--record $target: no message"; cat "$2"; rm -rf "$work"; exit 1; }
      done
      [ "$(cat "$work/level1.dat")" = "level data" ] || { echo "level1.dat changed"; rm -rf "$work"; exit 1; }
      rm -rf "$work"
    ]=] game_start_options $<TARGET_FILE:zelvar> ${CMAKE_BINARY_DIR}/start_options_err.txt)
endif()

# Demos of the replays above: the run is recorded (zelvar-replay --record uses the
# game's own recorder) and the demo must replay to the same checkpoints and end state,
# across the menu, the briefing picture, a win (walkthrough), a death (loss) and help,
# with level 1 as the only level as in the replays above.
foreach(replay walkthrough loss help)
  add_test(NAME demo_${replay}
    COMMAND sh -c "work=$(mktemp -d) && cp -R \"$1\"/. \"$work\" && rm -f \"$work\"/level[2-9]*.dat && \"$work/zelvar-replay\" --dir \"$work\" --record \"$work/run.demo\" \"$2\" >/dev/null && \"$work/zelvar-replay\" --dir \"$work\" \"$work/run.demo\" | grep '^demo replayed exactly'; status=$?; rm -rf \"$work\"; exit $status"
            demo ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/${replay}.txt)
  set_tests_properties(demo_${replay} PROPERTIES TIMEOUT 60)
endforeach()
# The same for the whole campaign, from level to level, in the shipped game folder.
add_test(NAME demo_campaign
  COMMAND sh -c "work=$(mktemp -d) && cp -R \"$1\"/. \"$work\" && \"$work/zelvar-replay\" --dir \"$work\" --record \"$work/run.demo\" \"$2\" >/dev/null && \"$work/zelvar-replay\" --dir \"$work\" \"$work/run.demo\" | grep '^demo replayed exactly'; status=$?; rm -rf \"$work\"; exit $status"
          demo ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/campaign.txt)
# Label "long": the campaign-length replays, which the thread sanitizer's stage leaves out
# (scripts/test.sh): they run the same game thread and demo writer as the short demos.
set_tests_properties(demo_campaign PROPERTIES TIMEOUT 120 LABELS long)

# Every walkthrough's demo replays to the same checksums under every view choice, and one
# recorded under them all ends as the classic one does (tests/replay/views_replay.sh):
# level 1's walkthrough alone, each levelN.txt with levelN.dat alone, the campaign.
file(GLOB LEVEL_WALKTHROUGHS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/replay/level*.txt)
set(VIEW_WALKTHROUGHS "walkthrough=level1" "campaign=")
foreach(path ${LEVEL_WALKTHROUGHS})
  get_filename_component(name ${path} NAME_WE)
  list(APPEND VIEW_WALKTHROUGHS "${name}=${name}.dat")
endforeach()
foreach(entry ${VIEW_WALKTHROUGHS})
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(LENGTH parts count)
  set(only "")
  if(count GREATER 1)
    list(GET parts 1 only)
  endif()
  add_test(NAME demo_views_${name}
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/replay/views_replay.sh ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/${name}.txt "${only}")
  set_tests_properties(demo_views_${name} PROPERTIES TIMEOUT 300 LABELS long)
endforeach()

# The layers read top-down (shell -> game -> config -> platform -> render -> sim -> audio ->
# world -> base -> sys, the bot module on base alone) and no module includes itself round a
# circle; only the SDL backend includes SDL. include_layers_check plants violations the
# check must report.
add_test(NAME include_layers COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check-layers.py ${CMAKE_SOURCE_DIR}/src)
add_test(NAME include_layers_check COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/check_layers_test.py)

# --- Saved games -------------------------------------------------------------------
# Round trips through a save file at every point of the walkthrough where the input
# queue is empty: save, play on 37 ticks, load back. The run must end in the state the
# uninterrupted walkthrough ends in (the demo's end checksum), bots' state included.
add_test(NAME save_round_trips
  COMMAND sh -c [=[
    work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
    cp -R "$1"/. "$work/plain"; cp -R "$1"/. "$work/trips"
    rm -f "$work"/plain/level[2-9]*.dat "$work"/trips/level[2-9]*.dat  # the walkthrough wins level 1 alone
    awk '
      { print }
      /^expect state Play/ { playing = 1 }
      /^expect state Won/ { playing = 0 }
      playing && /^(frames|ticks|walkto|sweep|path|fight|hold|hunt|defend|wait-objective|wait-state) / {
        print "save-game roundtrip.sav"; print "ticks 37"; print "load-game roundtrip.sav"; trips++
      }
      END { if (trips < 15) { print "only " trips " round trips" > "/dev/stderr"; exit 1 } }
    ' "$2" >"$work/trips.txt" || exit 1
    "$work/plain/zelvar-replay" --dir "$work/plain" --record "$work/plain.demo" "$2" >/dev/null || exit 1
    "$work/trips/zelvar-replay" --dir "$work/trips" --record "$work/trips.demo" "$work/trips.txt" >"$work/out.txt" ||
      { cat "$work/out.txt"; exit 1; }
    want=$(grep '^end-checksum' "$work/plain.demo"); got=$(grep '^end-checksum' "$work/trips.demo")
    [ "$want" = "$got" ] || { echo "after the round trips: $got, uninterrupted: $want"; exit 1; }
  ]=] save_round_trips ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/walkthrough.txt)
set_tests_properties(save_round_trips PROPERTIES TIMEOUT 60)

# F12 in the middle of the walkthrough saves on the way out; a new program started in
# the same folder, F9 in its menu, and the rest of the walkthrough ends where the
# uninterrupted one does. Taken at a few points: after each "expect objective" line
# whose number is in the list.
add_test(NAME save_across_restart
  COMMAND sh -c [=[
    work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
    cp -R "$1"/. "$work/plain"
    rm -f "$work"/plain/level[2-9]*.dat  # the walkthrough wins level 1 alone
    "$work/plain/zelvar-replay" --dir "$work/plain" --record "$work/plain.demo" "$2" >/dev/null || exit 1
    want=$(grep '^end-checksum' "$work/plain.demo")
    for point in 2 4 6 7; do
      rm -rf "$work/game"; cp -R "$1"/. "$work/game"; rm -f "$work"/game/level[2-9]*.dat
      awk -v point="$point" -v part=1 -f "$3" "$2" >"$work/first.txt" || exit 1
      awk -v point="$point" -v part=2 -f "$3" "$2" >"$work/second.txt"
      "$work/game/zelvar-replay" --dir "$work/game" "$work/first.txt" >"$work/out.txt" ||
        { echo "point $point, first part:"; cat "$work/out.txt"; exit 1; }
      latest=$(ls "$work"/game | grep -E '^(quick|auto)-[0-9]+[.]sav$' | sort -t- -k2 | tail -1)
      [ -n "$latest" ] || { echo "point $point: no save on the way out"; exit 1; }
      cp "$work/game/$latest" "$work/point$point.sav"
      "$work/game/zelvar-replay" --dir "$work/game" --record "$work/second.demo" "$work/second.txt" >"$work/out.txt" ||
        { echo "point $point, second part:"; cat "$work/out.txt"; exit 1; }
      got=$(grep '^end-checksum' "$work/second.demo")
      [ "$want" = "$got" ] || { echo "point $point: after the restart $got, uninterrupted $want"; exit 1; }
      # The demo that crossed the load replays against the save it loaded...
      rm -f "$work"/game/*.sav; cp "$work/point$point.sav" "$work/game/auto-000001.sav"
      "$work/game/zelvar-replay" --dir "$work/game" "$work/second.demo" | grep -q '^demo replayed exactly' ||
        { echo "point $point: the demo with a load did not replay"; exit 1; }
    done
    # ... and not against another save.
    rm -f "$work"/game/*.sav; cp "$work/point4.sav" "$work/game/auto-000001.sav"
    if "$work/game/zelvar-replay" --dir "$work/game" "$work/second.demo" >"$work/out.txt" 2>&1; then
      echo "a demo replayed against another save"; exit 1
    fi
    grep -q 'the demo loaded the save' "$work/out.txt" || { echo "no reason given:"; cat "$work/out.txt"; exit 1; }
  ]=] save_across_restart ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/walkthrough.txt
      ${CMAKE_SOURCE_DIR}/tests/replay/split_at_objective.awk)
set_tests_properties(save_across_restart PROPERTIES TIMEOUT 120)

# A death after an objective: the loss screen says F9 restores the save, and F9 goes
# back into play at that objective.
add_test(NAME replay_save_after_death
  COMMAND sh -c "work=$(mktemp -d) && cp -R \"$1\"/. \"$work\" && \"$work/zelvar-replay\" --dir \"$work\" \"$2\"; status=$?; rm -rf \"$work\"; exit $status"
          replay ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/death_and_load.txt)
set_tests_properties(replay_save_after_death PROPERTIES TIMEOUT 60)
# --- end of saved games ------------------------------------------------------------

# --- A bot module built before saves existed ---------------------------------------
# The same module without its three saved-game functions: the game starts, plays, says
# that saves are off, and F5 neither writes a file nor stops the program.
set(TOVIK_BEFORE_SAVES_SOURCES ${TOVIK_SOURCES})
list(FILTER TOVIK_BEFORE_SAVES_SOURCES EXCLUDE REGEX "tovik_state\\.cpp$")
add_library(tovik_before_saves SHARED ${TOVIK_BEFORE_SAVES_SOURCES})
target_include_directories(tovik_before_saves PRIVATE src)
target_compile_definitions(tovik_before_saves PRIVATE TOVIK_BUILDING)
set_target_properties(tovik_before_saves PROPERTIES
  OUTPUT_NAME tovik CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tovik-before-saves)
add_test(NAME bot_module_without_saves
  COMMAND sh -c [=[
    work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
    cp -R "$1"/. "$work"; rm -f "$work"/*.sav
    printf 'frames 1\nclick 175 80\nframes 1\nkey SPACE\nframes 1\nkey F5\nframes 2\n' >"$work/s.txt"
    LD_LIBRARY_PATH="$2" "$work/zelvar-replay" --dir "$work" "$work/s.txt" >"$work/out.txt" 2>&1 ||
      { cat "$work/out.txt"; exit 1; }
    grep -q 'saves are off' "$work/Log.txt" || { echo "no word that saves are off"; exit 1; }
    grep -q 'quick save refused: the bot module cannot save' "$work/Log.txt" || { echo "F5 not refused"; exit 1; }
    ! ls "$work"/*.sav 2>/dev/null || { echo "a save was written"; exit 1; }
  ]=] bot_module_without_saves ${GAME_DIR} ${CMAKE_BINARY_DIR}/tovik-before-saves)
set_tests_properties(bot_module_without_saves PROPERTIES TIMEOUT 60)

# --- Difficulties --------------------------------------------------------------------
# The walkthroughs win at every difficulty (easy and hard here; normal is the plain
# replays above): level 1 alone, levels 2 and 3 alone, and the whole campaign.
foreach(difficulty easy hard)
  add_test(NAME replay_walkthrough_${difficulty}
    COMMAND sh -c "work=$(mktemp -d) && cp -R \"$1\"/. \"$work\" && rm -f \"$work\"/level[2-9]*.dat && \"$work/zelvar-replay\" --dir \"$work\" --difficulty \"$3\" \"$2\"; status=$?; rm -rf \"$work\"; exit $status"
            replay ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/walkthrough.txt ${difficulty})
  set_tests_properties(replay_walkthrough_${difficulty} PROPERTIES TIMEOUT 60)
  foreach(level 2 3)
    add_test(NAME replay_level${level}_${difficulty}
      COMMAND sh -c "work=$(mktemp -d) && cp -R \"$1\"/. \"$work\" && \"$work/zelvar-replay\" --dir \"$work\" --level \"$3\" --difficulty \"$4\" \"$2\"; status=$?; rm -rf \"$work\"; exit $status"
              replay ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/level${level}.txt level${level}.dat ${difficulty})
    set_tests_properties(replay_level${level}_${difficulty} PROPERTIES TIMEOUT 60)
  endforeach()
  add_test(NAME replay_campaign_${difficulty}
    COMMAND sh -c "work=$(mktemp -d) && cp -R \"$1\"/. \"$work\" && \"$work/zelvar-replay\" --dir \"$work\" --difficulty \"$3\" \"$2\"; status=$?; rm -rf \"$work\"; exit $status"
            replay ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/campaign.txt ${difficulty})
  set_tests_properties(replay_campaign_${difficulty} PROPERTIES TIMEOUT 120)
endforeach()

# Demos recorded at each difficulty replay exactly from their own header, with no
# option: a Normal demo's header has no difficulty line (demos stay as they were), the
# others give theirs; with that line taken out the demo goes another way. A change of
# the choice during the recording is a line of the demo too. A bad name is refused.
foreach(difficulty easy normal hard)
  add_test(NAME demo_walkthrough_${difficulty}
    COMMAND sh -c [=[
      work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
      cp -R "$1"/. "$work"; rm -f "$work"/level[2-9]*.dat
      "$work/zelvar-replay" --dir "$work" --difficulty "$3" --record "$work/run.demo" "$2" >/dev/null || exit 1
      "$work/zelvar-replay" --dir "$work" "$work/run.demo" | grep -q '^demo replayed exactly' ||
        { echo "the demo did not replay"; exit 1; }
      if [ "$3" = normal ]; then
        ! grep -q '^difficulty' "$work/run.demo" || { echo "a normal demo names its difficulty"; exit 1; }
      else
        [ "$(grep -c '^difficulty' "$work/run.demo")" = 1 ] && grep -q "^difficulty $3\$" "$work/run.demo" ||
          { echo "no difficulty line"; head "$work/run.demo"; exit 1; }
        grep -v '^difficulty' "$work/run.demo" >"$work/plain.demo"
        if "$work/zelvar-replay" --dir "$work" "$work/plain.demo" >/dev/null 2>&1; then
          echo "the demo replayed the same without its difficulty"; exit 1
        fi
      fi
      # The choice changed in the middle of the recording: the demo gives it where it changed.
      { echo "difficulty $3"; echo "frames 3"; echo "difficulty hard"; cat "$2"; } >"$work/changed.txt"
      "$work/zelvar-replay" --dir "$work" --record "$work/changed.demo" "$work/changed.txt" >/dev/null || exit 1
      "$work/zelvar-replay" --dir "$work" "$work/changed.demo" | grep -q '^demo replayed exactly' ||
        { echo "the demo with a change did not replay"; exit 1; }
      printf 'difficulty medium\n' >"$work/bad.txt"
      "$work/zelvar-replay" --dir "$work" "$work/bad.txt" >/dev/null 2>&1; [ $? = 2 ] || { echo "difficulty medium taken"; exit 1; }
      "$work/zelvar-replay" --dir "$work" --difficulty medium "$2" >/dev/null 2>&1; [ $? = 2 ] || { echo "--difficulty medium taken"; exit 1; }
    ]=] demo_walkthrough ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/walkthrough.txt ${difficulty})
  set_tests_properties(demo_walkthrough_${difficulty} PROPERTIES TIMEOUT 120)
endforeach()
