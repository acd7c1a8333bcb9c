# Install rules: the game, the two tools players use, the bot module, the data files and
# the desktop's entries, in two layouts of the same build:
#  - `cmake --install build --prefix DIR`: DIR/bin, DIR/lib/zelvar, DIR/share/zelvar;
#  - component `debian` (only when asked for, as scripts/package.sh's CPack does):
#    Debian's games layout, /usr/games, /usr/lib/games/zelvar, /usr/share/games/zelvar.
# The programs find the bot module and the data relative to themselves in both, so a
# moved tree still runs. Tests, benchmarks, fuzz targets and the reference program are
# not installed.

include(GNUInstallDirs)

set(ZELVAR_HOMEPAGE "https://zelvar.example.org" CACHE STRING "The project's home page")
set(ZELVAR_VERSION 0.889)
set(ZELVAR_APP_ID org.zelvar.Zelvar)

set(ZELVAR_PLAYER_PROGRAMS zelvar-replay zelvar-level)
if(TARGET zelvar)
  list(PREPEND ZELVAR_PLAYER_PROGRAMS zelvar)
endif()
# One run path for the build tree and both install layouts: beside the program (the
# game folder) or in a layout's module folder. Installing never rewrites it: CMake
# would pad the build path with an empty entry for that, and the loader reads an empty
# entry as the working directory.
set_target_properties(${ZELVAR_PLAYER_PROGRAMS} PROPERTIES
  BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH "$ORIGIN;$ORIGIN/../lib/zelvar;$ORIGIN/../lib/games/zelvar")

# The desktop's entries: one id for the menu entry, the icons and the metainfo.
set(PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)
configure_file(${PACKAGING_DIR}/${ZELVAR_APP_ID}.metainfo.xml.in ${DESKTOP_DIR}/${ZELVAR_APP_ID}.metainfo.xml @ONLY)
configure_file(${PACKAGING_DIR}/copyright ${DESKTOP_DIR}/copyright @ONLY)

# The manual pages, compressed as packages ship them (reproducibly: no name, no time).
set(DESKTOP_FILES)
set(ZELVAR_ICON_SIZES)
foreach(page zelvar zelvar-replay zelvar-level)
  add_custom_command(
    OUTPUT ${DESKTOP_DIR}/${page}.6.gz
    COMMAND gzip -9 -n -c ${PACKAGING_DIR}/${page}.6 > ${DESKTOP_DIR}/${page}.6.gz
    DEPENDS ${PACKAGING_DIR}/${page}.6
    VERBATIM)
  list(APPEND DESKTOP_FILES ${DESKTOP_DIR}/${page}.6.gz)
endforeach()
add_custom_command(
  OUTPUT ${DESKTOP_DIR}/changelog.gz
  COMMAND gzip -9 -n -c ${PACKAGING_DIR}/changelog > ${DESKTOP_DIR}/changelog.gz
  DEPENDS ${PACKAGING_DIR}/changelog
  VERBATIM)
list(APPEND DESKTOP_FILES ${DESKTOP_DIR}/changelog.gz)

# Icons: the first letter of the title on the briefing picture, cut out of the built
# scr001.bmp: the glyph covers 228..251 x 22..61, the next letter starts at 260.
if(PNG_FOUND)
  set(ZELVAR_ICON_SIZES 16 22 24 32 48 64 128 256)
  add_executable(zelvar-icon tools/icon/zelvar-icon.cpp)
  target_link_libraries(zelvar-icon PRIVATE zelvar_tools)
  foreach(size ${ZELVAR_ICON_SIZES})
    set(icon ${DESKTOP_DIR}/icons/${size}/${ZELVAR_APP_ID}.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${DESKTOP_DIR}/icons/${size}
      COMMAND zelvar-icon ${GAME_DIR}/scr001.bmp 220 22 40 ${size} ${icon}
      DEPENDS zelvar-icon ${GAME_DIR}/scr001.bmp
      COMMENT "Drawing the ${size} x ${size} icon"
      VERBATIM)
    list(APPEND DESKTOP_FILES ${icon})
  endforeach()
endif()
add_custom_target(zelvar-desktop ALL DEPENDS ${DESKTOP_FILES})

# Everything a player gets, in one layout; ARGN: EXCLUDE_FROM_ALL for a layout that is
# installed only when its component is asked for.
function(zelvar_install_layout component bindir libdir datadir)
  set(to COMPONENT ${component} ${ARGN})
  install(TARGETS ${ZELVAR_PLAYER_PROGRAMS} RUNTIME DESTINATION ${bindir} ${to})
  install(TARGETS tovik LIBRARY DESTINATION ${libdir} NAMELINK_SKIP ${to})
  install(FILES ${CONTENT_FILES} ${GAME_DIR}/font_1.dat DESTINATION ${datadir} ${to})
  install(FILES ${PACKAGING_DIR}/${ZELVAR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications ${to})
  install(FILES ${DESKTOP_DIR}/${ZELVAR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo ${to})
  foreach(page zelvar zelvar-replay zelvar-level)
    install(FILES ${DESKTOP_DIR}/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 ${to})
  endforeach()
  install(FILES ${DESKTOP_DIR}/copyright ${DESKTOP_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/data/FONT-LICENSE.txt
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelvar ${to})
  foreach(size ${ZELVAR_ICON_SIZES})
    install(FILES ${DESKTOP_DIR}/icons/${size}/${ZELVAR_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps ${to})
  endforeach()
endfunction()
zelvar_install_layout(game ${CMAKE_INSTALL_BINDIR} lib/zelvar ${CMAKE_INSTALL_DATADIR}/zelvar)
zelvar_install_layout(debian games lib/games/zelvar share/games/zelvar EXCLUDE_FROM_ALL)

# The Debian package (scripts/package.sh): CPack's DEB generator, the debian layout.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL debian)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_NAME zelvar)
set(CPACK_PACKAGE_VERSION ${ZELVAR_VERSION})
set(CPACK_PACKAGE_CONTACT "Zelvar developers <dev@zelvar.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down action game: break into a rebel fortress")
set(CPACK_PACKAGE_DESCRIPTION "Zelvar is a single-player top-down action game. You steer one
character through a level of walls, doors and trigger areas and fight
computer-controlled characters armed with hitscan guns and projectile
launchers. The view is centred on your character and turns with it.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZELVAR_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${GAME_DIR})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_SOURCE_DIR}/dist)
include(CPack)
