# The browser build: the same engine, game and app sources, linked against the static wasm
# libraries that web/build-deps makes, with the game's data packed beside the page.
# scripts/web configures it; the desktop build never reads this file.
#
#   WEB_DEPS_PREFIX  the prefix web/build-deps printed
#   WEB_DATA_DIR     the data laid out as the page sees it (web/make-data): assets/,
#                    generated-assets/ and the font

set(WEB_DEPS_PREFIX "" CACHE PATH "Static wasm libraries made by web/build-deps")
set(WEB_DATA_DIR "" CACHE PATH "The game's data laid out for the page (web/make-data)")
set(WEB_PAGE_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page and the game are written")
if(NOT EXISTS "${WEB_DEPS_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "WEB_DEPS_PREFIX must name the prefix web/build-deps made (scripts/web does)")
endif()
if(NOT EXISTS "${WEB_DATA_DIR}/data/assets")
  message(FATAL_ERROR "WEB_DATA_DIR must name the data web/make-data laid out (scripts/web does)")
endif()

set(web_dir "${CMAKE_SOURCE_DIR}/web")
set(web_libs
  SDL2_ttf SDL2_image SDL2 freetype box2d yaml-cpp sndfile FLAC vorbisenc vorbis opus ogg)
list(TRANSFORM web_libs PREPEND "${WEB_DEPS_PREFIX}/lib/lib")
list(TRANSFORM web_libs APPEND ".a")

# One interface for every object library: the compatibility headers come first, so that
# <coroutine> and <charconv> find what the game expects; SDL's headers are included as
# <SDL.h>, as on the desktop.
add_library(web_platform INTERFACE)
target_include_directories(web_platform INTERFACE
  "${web_dir}/compat" "${CMAKE_SOURCE_DIR}"
  "${WEB_DEPS_PREFIX}/include/SDL2" "${WEB_DEPS_PREFIX}/include")
target_compile_options(web_platform INTERFACE -fexceptions -Wno-deprecated-experimental-coroutine)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
add_library(engine STATIC ${ENGINE_SOURCES})
target_link_libraries(engine PUBLIC web_platform)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine)

file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
add_executable(longwayhome ${APP_SOURCES})
include(${CMAKE_SOURCE_DIR}/cmake/version.cmake)
target_compile_definitions(longwayhome PRIVATE GAME_VERSION_TEXT="${GAME_VERSION}")
target_link_libraries(longwayhome PRIVATE game engine ${web_libs})

# What the page's JavaScript reaches of the runtime; the audio resume helper SDL's audio
# code calls ($ names go through a file, since CMake would take them for its own).
set(web_library_funcs "${CMAKE_BINARY_DIR}/library_funcs.json")
file(WRITE "${web_library_funcs}" "[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

# The data is packed into longwayhome.data, which the page downloads with a progress bar.
# The game looks for it beside its binary, which in a page is the file system's root: there
# go assets/ and generated-assets/, and the font at the path the text system looks for.
# What streams in while the game plays (WEB_DATA_DIR/stream) is the page's, not packed here.
file(GLOB_RECURSE web_data_files CONFIGURE_DEPENDS "${WEB_DATA_DIR}/data/*" "${WEB_DATA_DIR}/fonts/*")
set_property(TARGET longwayhome APPEND PROPERTY LINK_DEPENDS ${web_data_files}
             "${WEB_DATA_DIR}/packed.list"
             "${web_dir}/drawing_ratio.js")
target_link_options(longwayhome PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2
  -sFORCE_FILESYSTEM=1
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,callMain,ccall
  -sEXPORTED_FUNCTIONS=_main,_gameLocate,_gameSetAside
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_funcs}"
  "SHELL:--js-library ${web_dir}/drawing_ratio.js"
  "SHELL:--preload-file ${WEB_DATA_DIR}/data@/"
  "SHELL:--preload-file ${WEB_DATA_DIR}/fonts@/usr/share/fonts")
set_target_properties(longwayhome PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${WEB_PAGE_DIR}")

# The page: ours, not emscripten's; copied beside the script it loads whenever it changes.
# Its service worker is written once the rest is there (web/make-offline).
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${web_dir}/page/index.html"
          "${web_dir}/page/page.js" "${web_dir}/page/page.css"
          "${web_dir}/page/manifest.webmanifest" "${WEB_PAGE_DIR}"
  VERBATIM)
