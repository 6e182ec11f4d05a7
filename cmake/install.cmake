# Where the game's data lives beside its binary, and what `cmake --install` lays out.
#
# The game looks for its data from the folder it runs from (engine/core/data_roots.h): in the
# build tree through a link to the committed assets next to the generated ones, once installed
# in <prefix>/share/longwayhome. Only that relative step is compiled in, never a path of the
# machine that built it.
include(GNUInstallDirs)

set(GAME_PACKAGE_NAME longwayhome)
set(GAME_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/${GAME_PACKAGE_NAME})
file(RELATIVE_PATH GAME_DATA_FROM_BINARY
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${GAME_INSTALL_DATADIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/engine/core/data_roots.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS GAME_DATA_FROM_BINARY="${GAME_DATA_FROM_BINARY}")

if(NOT CMAKE_BINARY_DIR STREQUAL CMAKE_SOURCE_DIR)
  file(CREATE_LINK ${GAME_ASSETS_DIR} ${CMAKE_BINARY_DIR}/assets SYMBOLIC)
endif()
