# The web build: Emscripten flags, and libraries built to WebAssembly by scripts/web-deps (cached
# under build/web-deps) and found only there, never among the native ones.
set(POURFALL_WEB_DEPS ${PROJECT_SOURCE_DIR}/build/web-deps CACHE PATH "Where scripts/web-deps builds the web libraries")
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-deps ${POURFALL_WEB_DEPS} RESULT_VARIABLE _deps_failed)
if(_deps_failed)
  message(FATAL_ERROR "scripts/web-deps could not build the web libraries")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${POURFALL_WEB_DEPS}/prefix)
list(PREPEND CMAKE_PREFIX_PATH ${POURFALL_WEB_DEPS}/prefix)

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
if(NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf ALIAS SDL2_ttf::SDL2_ttf-static)
endif()

# Header-only libraries, copied beside the others.
foreach(target nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${POURFALL_WEB_DEPS}/prefix/include)
endforeach()
include_directories(SYSTEM ${POURFALL_WEB_DEPS}/prefix/include)

# The page downloads the program before the game starts. The code a frame
# runs keeps -O2 (at -Oz, which inlines little, a frame's work takes twice as
# long); code run once, seldom or never on the web (loading, building
# templates, the session and command line, the bot and dumps, the interface's
# cards, tutorials and feedback, whose share of a frame is as fast either way)
# is compiled for size. The link optimises the whole, libraries included
# (scripts/web-deps builds them as bitcode), at -O2: at -Oz it saves 3 % of
# the program and costs a move's frames about a tenth more.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-O2")
add_compile_options(-flto)
add_link_options(-flto)
function(pourfall_web_cold_code)
  file(GLOB _cold ${PROJECT_SOURCE_DIR}/src/level/assets/*.cpp ${PROJECT_SOURCE_DIR}/src/app/*.cpp
       ${PROJECT_SOURCE_DIR}/src/*/*Templates.cpp ${PROJECT_SOURCE_DIR}/src/util/*.cpp
       ${PROJECT_SOURCE_DIR}/src/tutorials/*.cpp ${PROJECT_SOURCE_DIR}/src/ui/*.cpp ${PROJECT_SOURCE_DIR}/src/feedback/*.cpp)
  set_source_files_properties(${_cold} DIRECTORY ${PROJECT_SOURCE_DIR}/src PROPERTIES COMPILE_OPTIONS -Oz)
  target_compile_options(pourfall_app PRIVATE -Oz)
endfunction()
# Once the targets exist.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL pourfall_web_cold_code)

# The game and its JSON reading catch exceptions. WebAssembly's own exceptions
# (every current browser has them) cost far less code than Emscripten's
# JavaScript ones, which route every call that may throw through the page.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Its clang 14 still finds coroutines in <experimental/coroutine> (engine/core/Routine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
