# The installed game and its package (tests/install/). The install and package tests
# need the SDL program; they run in the plain build only, not again under sanitizers.

# The game folder finds its bot module only beside itself.
add_test(NAME game_folder_runpath COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/game_folder_runpath.sh ${GAME_DIR})

add_test(NAME desktop_files
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/desktop_files.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})

if(ZELVAR_SDL AND NOT ZELVAR_SANITIZE)
  add_test(NAME installed_game
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/installed_game.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(installed_game PROPERTIES TIMEOUT 120)
  add_test(NAME debian_package
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/debian_package.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  set_tests_properties(debian_package PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
endif()
