# Where the game's data lives beside its binary, and what `cmake --install` lays out.
#
# The game looks for its data from the folder it runs from (engine/core/data_roots.h): in the
# build tree through a link to the committed assets next to the generated ones, once installed
# in <prefix>/share/games/longwayhome. Only that relative step is compiled in, never a path of
# the machine that built it. Games keep their binaries in games/, as Debian's policy has it.
include(GNUInstallDirs)
set(GAME_INSTALL_BINDIR games CACHE PATH "Where the game's binary is installed, under the prefix")

set(GAME_PACKAGE_NAME longwayhome)
set(GAME_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/${GAME_PACKAGE_NAME})
file(RELATIVE_PATH GAME_DATA_FROM_BINARY
  ${CMAKE_INSTALL_PREFIX}/${GAME_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${GAME_INSTALL_DATADIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/engine/core/data_roots.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS GAME_DATA_FROM_BINARY="${GAME_DATA_FROM_BINARY}")

# Messages that name their source file (contract checks) name it from the top of the sources.
foreach(target engine game longwayhome)
  target_compile_options(${target} PRIVATE -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
endforeach()

if(NOT CMAKE_BINARY_DIR STREQUAL CMAKE_SOURCE_DIR)
  file(CREATE_LINK ${GAME_ASSETS_DIR} ${CMAKE_BINARY_DIR}/assets SYMBOLIC)
endif()

include(${CMAKE_SOURCE_DIR}/cmake/version.cmake)

# The release date is that of the newest entry of the changelog.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog signature REGEX "^ -- " LIMIT_COUNT 1)
if(NOT signature MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: the first entry has no signature line with a date")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1")
string(LENGTH "${day}" n)
if(n EQUAL 1)
  set(day "0${day}")
endif()
if(month LESS 10)
  set(month "0${month}")
endif()
set(GAME_RELEASE_DATE "${year}-${month}-${day}")

set(GAME_APP_ID "org.example.littlelantern.longwayhome" CACHE STRING
    "The reverse-DNS name of the desktop entry, the icons and the AppStream data")
set(GAME_HOMEPAGE "https://example.org/little-lantern" CACHE STRING "The makers' page")
set(GAME_SCREENSHOTS_URL "https://example.org/little-lantern/longwayhome/screenshots" CACHE STRING
    "Where the release's screenshots (scripts/package makes them) are published")
set(GAME_MAINTAINER "Little Lantern <games@example.org>" CACHE STRING "The package's maintainer")

if(CMAKE_CROSSCOMPILING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(GAME_MAN_DATADIR ${CMAKE_INSTALL_PREFIX}/${GAME_INSTALL_DATADIR})
set(GAME_FULL_BINDIR ${CMAKE_INSTALL_PREFIX}/${GAME_INSTALL_BINDIR})
configure_file(${CMAKE_SOURCE_DIR}/packaging/longwayhome.desktop.in
               ${packaging_out}/english/${GAME_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/longwayhome.metainfo.xml.in
               ${packaging_out}/english/${GAME_APP_ID}.metainfo.xml @ONLY)
# The desktop entry and the AppStream data carry their translated fields too (Name[de]=,
# <name xml:lang="ja">), merged from the translators' files as gettext merges them.
file(GLOB packaging_po CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
add_custom_command(OUTPUT ${packaging_out}/${GAME_APP_ID}.desktop
  COMMAND msgfmt --desktop --template=${packaging_out}/english/${GAME_APP_ID}.desktop
          -d ${CMAKE_SOURCE_DIR}/po -o ${packaging_out}/${GAME_APP_ID}.desktop
  DEPENDS ${packaging_out}/english/${GAME_APP_ID}.desktop ${packaging_po} ${CMAKE_SOURCE_DIR}/po/LINGUAS
  COMMENT "Translating the desktop entry")
add_custom_command(OUTPUT ${packaging_out}/${GAME_APP_ID}.metainfo.xml
  COMMAND msgfmt --xml --template=${packaging_out}/english/${GAME_APP_ID}.metainfo.xml
          -d ${CMAKE_SOURCE_DIR}/po -o ${packaging_out}/${GAME_APP_ID}.metainfo.xml
  DEPENDS ${packaging_out}/english/${GAME_APP_ID}.metainfo.xml ${packaging_po} ${CMAKE_SOURCE_DIR}/po/LINGUAS
  COMMENT "Translating the AppStream data")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${packaging_out}/copyright @ONLY)

# Icons at the sizes desktops look for, drawn from the logo by the game's own SVG loader.
set(icon_svg ${CMAKE_SOURCE_DIR}/assets/art/ui/makers_logo.svg)
set(icon_sizes 16 22 24 32 48 64 128 256 512)
set(icon_outputs)
foreach(size ${icon_sizes})
  # The logo is drawn 500 pixels wide: the scale is size / 500, written out as a decimal.
  math(EXPR whole "${size} / 500")
  math(EXPR thousandths "${size} * 2 % 1000 + 1000")
  string(SUBSTRING "${thousandths}" 1 3 thousandths)
  set(out ${packaging_out}/icons/${size}/makers_logo.png)
  add_custom_command(OUTPUT ${out}
    COMMAND art-preview --out ${packaging_out}/icons/${size} --scale ${whole}.${thousandths} ${icon_svg} >/dev/null
    DEPENDS art-preview ${icon_svg}
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND icon_outputs ${out})
endforeach()

# The manual page is written from --help; it and the changelog are compressed as Debian wants.
add_custom_command(OUTPUT ${packaging_out}/longwayhome.6.gz
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:longwayhome>
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/packaging/longwayhome.6.in -DOUT=${packaging_out}/longwayhome.6
          -DGAME_VERSION=${GAME_VERSION} -DGAME_RELEASE_DATE=${GAME_RELEASE_DATE}
          -DGAME_MAN_DATADIR=${GAME_MAN_DATADIR} -P ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
  COMMAND gzip -9nf ${packaging_out}/longwayhome.6
  DEPENDS longwayhome ${CMAKE_SOURCE_DIR}/packaging/longwayhome.6.in ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
  COMMENT "Writing the manual page")
add_custom_command(OUTPUT ${packaging_out}/changelog.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${packaging_out}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
# The screenshots the AppStream data shows: taken from the built game, shipped in the package
# and published as they are at GAME_SCREENSHOTS_URL. The names and times are the store's.
set(screenshot_times menu=20 walk=44 talk=70)
set(screenshot_args)
set(screenshot_outputs)
foreach(shot ${screenshot_times})
  string(REPLACE "=" ";" shot "${shot}")
  list(GET shot 0 name)
  list(GET shot 1 time)
  list(APPEND screenshot_args --screenshot-at ${time}:${packaging_out}/screenshots/${name}.png)
  list(APPEND screenshot_outputs ${packaging_out}/screenshots/${name}.png)
endforeach()
add_custom_command(OUTPUT ${screenshot_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/screenshots
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
          $<TARGET_FILE:longwayhome> --headless --no-draw --autoplay --mute --seconds 80
          --window 1280x720 ${screenshot_args} >${packaging_out}/screenshots.log 2>&1
  DEPENDS longwayhome
  COMMENT "Taking the store's screenshots")
add_custom_target(install_files ALL
  DEPENDS ${icon_outputs} ${packaging_out}/longwayhome.6.gz ${packaging_out}/changelog.gz
          ${packaging_out}/${GAME_APP_ID}.desktop ${packaging_out}/${GAME_APP_ID}.metainfo.xml
          ${screenshot_outputs})
foreach(assets voices audio_assets character_art translations)
  if(TARGET ${assets})
    add_dependencies(install_files ${assets})
  endif()
endforeach()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS longwayhome RUNTIME DESTINATION ${GAME_INSTALL_BINDIR})
# The data: what the game loads, without the sources it is made from (music scores) or the
# asset steps' bookkeeping.
install(DIRECTORY ${GAME_ASSETS_DIR}/ DESTINATION ${GAME_INSTALL_DATADIR}
  PATTERN "*.md" EXCLUDE PATTERN "*.abc" EXCLUDE)
install(DIRECTORY ${GAME_GENERATED_ASSETS_DIR}/ DESTINATION ${GAME_INSTALL_DATADIR}
  PATTERN ".*" EXCLUDE)
install(FILES ${packaging_out}/${GAME_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_out}/${GAME_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${icon_sizes})
  install(FILES ${packaging_out}/icons/${size}/makers_logo.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${GAME_APP_ID}.png)
endforeach()
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${GAME_APP_ID}.svg)
install(FILES ${packaging_out}/longwayhome.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${GAME_PACKAGE_NAME})
install(FILES ${screenshot_outputs} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${GAME_PACKAGE_NAME}/screenshots)

# The installed game, played from a scratch root (tests/package/check_install.sh); scripts/package
# runs the same checks on the Debian package.
if(TARGET trace_check)
  add_test(NAME package.the_installed_game_plays_to_the_credits
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/check_install.sh --build ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
            ${CMAKE_INSTALL_PREFIX})
  set_tests_properties(package.the_installed_game_plays_to_the_credits PROPERTIES TIMEOUT 600)
endif()

# Everything a release installs, for scripts/package to build without the tests and tools.
add_custom_target(game_release DEPENDS longwayhome install_files)
foreach(assets voices audio_assets character_art translations)
  if(TARGET ${assets})
    add_dependencies(game_release ${assets})
  endif()
endforeach()

# The packages: a Debian package and a .tar.gz of the same tree (scripts/package).
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGE_NAME ${GAME_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${GAME_VERSION})
set(CPACK_PACKAGE_VENDOR "Little Lantern")
set(CPACK_PACKAGE_CONTACT "${GAME_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "short story game: walk Vizer home through a snowy town")
set(CPACK_PACKAGE_DESCRIPTION
"The Long Way Home is a short, linear, narrative 2D game. Vizer and Ridavid
walk through a snowy town at night: from a bench, past a pair of swings and a
lit window, to the door of a house. Their talk is typed out in speech bubbles
with voices, and at questions the player chooses Vizer's answer.

At the story's turns the player acts through small gestures: stepping left
and right in turn, holding, swiping and holding two buttons. It plays with a
keyboard (the arrows, and Return held), a mouse, a touch screen or a game
controller.")
set(CPACK_PACKAGE_FILE_NAME ${GAME_PACKAGE_NAME}-${GAME_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${GAME_HOMEPAGE}")
# The runtime libraries come from dpkg-shlibdeps; the typeface is a package of its own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
