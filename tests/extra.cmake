# The end-to-end test: the real SDL program on a virtual X display, driven with
# xdotool like a player. It needs the program, the bot module and the level tool.
if(ZELVAR_SDL)
  add_test(NAME e2e_xvfb COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/run_e2e.sh ${GAME_DIR})
  set_tests_properties(e2e_xvfb PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
endif()
