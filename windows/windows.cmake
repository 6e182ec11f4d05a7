# The Windows build: the same engine, game and app sources, cross-compiled by mingw-w64 against
# the libraries windows/build-deps makes, with the game's data beside the exe. scripts/windows
# configures it; the desktop build never reads this file.
#
#   WINDOWS_DEPS_PREFIX  the prefix windows/build-deps printed (also read by the toolchain)
#
# Two exes of the same objects: longwayhome.exe, a windowed program that opens no console when
# started from Explorer or the Start menu, and longwayhome-console.exe, its twin for a
# terminal, which prints --help and the error lines where they can be read.

if(NOT EXISTS "${WINDOWS_DEPS_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "WINDOWS_DEPS_PREFIX must name the prefix windows/build-deps made (scripts/windows does)")
endif()

set(deps "${WINDOWS_DEPS_PREFIX}")
add_library(windows_platform INTERFACE)
# The libraries' headers come in as system ones, as on the desktop: their warnings are not ours.
target_include_directories(windows_platform INTERFACE "${CMAKE_SOURCE_DIR}")
target_include_directories(windows_platform SYSTEM INTERFACE "${deps}/include/SDL2" "${deps}/include")
# yaml-cpp is linked statically: without this its headers ask for its symbols from a DLL.
target_compile_definitions(windows_platform INTERFACE YAML_CPP_STATIC_DEFINE)
target_compile_options(windows_platform INTERFACE ${GAME_WARNINGS})
set(sdl_system_libs
  m user32 gdi32 winmm imm32 ole32 oleaut32 version uuid advapi32 setupapi shell32 dinput8)
target_link_libraries(windows_platform INTERFACE
  "${deps}/lib/libSDL2_ttf.a" "${deps}/lib/libSDL2_image.a" "${deps}/lib/libfreetype.a"
  "${deps}/lib/libbox2d.a" "${deps}/lib/libyaml-cpp.a" "${deps}/lib/libsndfile.dll.a"
  mingw32 "${deps}/lib/libSDL2main.a" "${deps}/lib/libSDL2.a" ${sdl_system_libs} psapi)
# No mingw DLL beside the exe: the C and C++ runtimes and winpthreads are linked in.
target_link_options(windows_platform INTERFACE -static -static-libgcc -static-libstdc++)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
add_library(engine STATIC ${ENGINE_SOURCES})
target_link_libraries(engine PUBLIC windows_platform)
target_compile_definitions(engine PUBLIC $<$<NOT:$<CONFIG:Release>>:ENGINE_ENABLE_ASSERTS>)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine)

# The version the main menu shows, as Windows wants it in the exe's resources: "1.08a" is
# file version 1.8.0.0 and product version "1.08a".
include(${CMAKE_SOURCE_DIR}/cmake/version.cmake)
string(REGEX MATCH "^([0-9]+)(\\.([0-9]+))?" version_numbers "${GAME_VERSION}")
set(GAME_VERSION_MAJOR "${CMAKE_MATCH_1}")
set(GAME_VERSION_MINOR "${CMAKE_MATCH_3}")
if(GAME_VERSION_MINOR STREQUAL "")
  set(GAME_VERSION_MINOR 0)
endif()
math(EXPR GAME_VERSION_MINOR "${GAME_VERSION_MINOR}")

set(WINDOWS_ICON "" CACHE FILEPATH "The game's icon, an .ico file (scripts/windows makes it)")
if(NOT EXISTS "${WINDOWS_ICON}")
  message(FATAL_ERROR "WINDOWS_ICON must name the game's .ico file (scripts/windows makes it)")
endif()
configure_file(${CMAKE_SOURCE_DIR}/windows/longwayhome.rc.in ${CMAKE_BINARY_DIR}/longwayhome.rc @ONLY)

file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
add_library(app_objects OBJECT ${APP_SOURCES})
target_link_libraries(app_objects PUBLIC game engine)
target_compile_definitions(app_objects PRIVATE GAME_VERSION_TEXT="${GAME_VERSION}")

add_executable(longwayhome WIN32 $<TARGET_OBJECTS:app_objects> ${CMAKE_BINARY_DIR}/longwayhome.rc)
target_link_libraries(longwayhome PRIVATE game engine)
add_executable(longwayhome-console $<TARGET_OBJECTS:app_objects> ${CMAKE_BINARY_DIR}/longwayhome.rc)
target_link_libraries(longwayhome-console PRIVATE game engine)

foreach(target engine game app_objects)
  target_compile_options(${target} PRIVATE -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
endforeach()

# The tests of what differs on Windows, run under Wine by windows/tests/run: every kind of
# data read from and written into a folder whose name is not ASCII. GoogleTest is built from
# the sources Debian's libgtest-dev ships.
set(WINDOWS_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's sources")
if(EXISTS "${WINDOWS_GTEST_SOURCE}/CMakeLists.txt")
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory("${WINDOWS_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  add_executable(windows_tests ${CMAKE_SOURCE_DIR}/tests/engine/core/files_test.cpp)
  target_link_libraries(windows_tests PRIVATE engine gtest gtest_main)
  target_compile_options(windows_tests PRIVATE -Wno-missing-field-initializers)
  # Wine reaches the machine's own files through drive Z:.
  target_compile_definitions(windows_tests PRIVATE
    TEST_FIXTURES_DIR="Z:${CMAKE_SOURCE_DIR}/tests/fixtures")
endif()
