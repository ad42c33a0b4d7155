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

# The game and its JSON reading catch exceptions; Emscripten leaves catching out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its clang 14 still finds coroutines in <experimental/coroutine> (engine/core/Routine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
