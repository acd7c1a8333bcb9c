# The end-to-end test: the real SDL program on a virtual X display, driven with
# xdotool like a player. It needs the program, the bot module and the level tool.
if(ZELVAR_SDL)
  add_test(NAME e2e_xvfb COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/run_e2e.sh ${GAME_DIR})
  set_tests_properties(e2e_xvfb PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
endif()

# Replays of the shipped level on the headless game (tools/zelvar-replay): each runs in
# a fresh copy of the game folder, so the event log it writes and reads is its own.
# walkthrough wins level 1 without debug keys; loss lets the bots kill the player; help
# reads the built help text on the help screen.
foreach(replay walkthrough loss help)
  add_test(NAME replay_${replay}
    COMMAND sh -c "work=$(mktemp -d) && cp -R \"$1\"/. \"$work\" && \"$work/zelvar-replay\" --dir \"$work\" \"$2\"; status=$?; rm -rf \"$work\"; exit $status"
            replay ${GAME_DIR} ${CMAKE_SOURCE_DIR}/tests/replay/${replay}.txt)
  set_tests_properties(replay_${replay} PROPERTIES TIMEOUT 60)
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

# The layers read top-down (shell -> render -> sim -> world, the bot module's headers
# beneath them all) and no module includes itself round a circle.
add_test(NAME include_layers COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check-layers.py ${CMAKE_SOURCE_DIR}/src)
