# The game's content, made from the readable sources in data/ by the game's own tools
# and written into the game folder: the level, the help text and the pictures. Each
# file is rebuilt when its source or the tool that makes it changes.

set(CONTENT_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CONTENT_FILES)

# levelN.dat: the designer's text, checked with the game's own loader on the way. The
# game plays level1.dat, level2.dat, ... as long as they follow one another.
foreach(level 1 2 3)
  add_custom_command(
    OUTPUT ${GAME_DIR}/level${level}.dat
    COMMAND $<TARGET_FILE:zelvar-level> build ${CONTENT_SOURCE_DIR}/level${level}.txt ${GAME_DIR}/level${level}.dat
    DEPENDS zelvar-level ${CONTENT_SOURCE_DIR}/level${level}.txt
    COMMENT "Building level${level}.dat"
    VERBATIM)
  list(APPEND CONTENT_FILES ${GAME_DIR}/level${level}.dat)
endforeach()

# g_help.dat: the help screen's text.
add_custom_command(
  OUTPUT ${GAME_DIR}/g_help.dat
  COMMAND $<TARGET_FILE:zelvar-level> text ${CONTENT_SOURCE_DIR}/help.txt ${GAME_DIR}/g_help.dat
  DEPENDS zelvar-level ${CONTENT_SOURCE_DIR}/help.txt
  COMMENT "Building g_help.dat"
  VERBATIM)
list(APPEND CONTENT_FILES ${GAME_DIR}/g_help.dat)

# scrNNN.bmp: one picture per description data/pictures/scrNNN.txt.
file(GLOB PICTURE_SOURCES CONFIGURE_DEPENDS ${CONTENT_SOURCE_DIR}/pictures/scr*.txt)
foreach(description ${PICTURE_SOURCES})
  get_filename_component(picture ${description} NAME_WE)
  add_custom_command(
    OUTPUT ${GAME_DIR}/${picture}.bmp
    COMMAND $<TARGET_FILE:zelvar-picture> ${description} ${GAME_DIR}/${picture}.bmp
            --font ${CONTENT_SOURCE_DIR}/font_1.dat
    DEPENDS zelvar-picture ${description} ${CONTENT_SOURCE_DIR}/font_1.dat
    COMMENT "Drawing ${picture}.bmp"
    VERBATIM)
  list(APPEND CONTENT_FILES ${GAME_DIR}/${picture}.bmp)
endforeach()

add_custom_target(zelvar-content ALL DEPENDS ${CONTENT_FILES})
