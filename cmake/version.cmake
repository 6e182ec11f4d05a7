# What the game shows on its main menu is its version everywhere: the package, the metainfo,
# the manual page. Debian takes it as it stands when it is a valid upstream version.
file(STRINGS ${CMAKE_SOURCE_DIR}/game/frontend/menu_logic.cpp version_line
     REGEX "kVersion = \"[^\"]+\"")
if(NOT version_line MATCHES "kVersion = \"([^\"]+)\"")
  message(FATAL_ERROR "game/frontend/menu_logic.cpp: no kVersion = \"...\" to take the version from")
endif()
set(GAME_VERSION "${CMAKE_MATCH_1}")
if(NOT GAME_VERSION MATCHES "^[0-9][A-Za-z0-9.+~]*$")
  message(FATAL_ERROR "the version \"${GAME_VERSION}\" (game/frontend/menu_logic.cpp) is not a valid "
                      "Debian version: a digit, then letters, digits, '.', '+' or '~'")
endif()
