# The game as a web page: pourfall.js, .wasm and .data (the assets and the
# interface's fonts, preloaded into the page's file system where the native
# program finds them) beside our index.html, page.css and page.js, all in
# build/<preset>/web/. dev.html stays in the source tree (scripts/serve-web --dev).
set(POURFALL_WEB_OUT ${CMAKE_BINARY_DIR}/web)
target_compile_definitions(pourfall_app PRIVATE POURFALL_ASSETS_DIR="/assets")

add_executable(pourfall pourfall/WebMain.cpp)
target_link_libraries(pourfall PRIVATE pourfall_app)
pourfall_game_code(pourfall)
set_target_properties(pourfall PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${POURFALL_WEB_OUT} SUFFIX ".js")

set(_fonts /usr/share/fonts/truetype/dejavu)
target_link_options(pourfall PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=['_main','_malloc','_free']
  # SDL's audio resumes the page's sound on the first tap or key, as browsers
  # require; the names start with '$', which a build line would expand.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-funcs.json
  # SHELL: keeps the repeated option whole (CMake drops repeated options otherwise).
  "SHELL:--exclude-file '*.md'"
  # The difficulty report is for designers, not players.
  "SHELL:--exclude-file '*/assets/difficulty'"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${_fonts}/DejaVuSans.ttf@${_fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${_fonts}/DejaVuSans-Bold.ttf@${_fonts}/DejaVuSans-Bold.ttf")
# The preloaded files are read at link time.
file(GLOB_RECURSE _assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET pourfall APPEND PROPERTY LINK_DEPENDS ${_assets})

# Steps after the link, in order: the page's files copied, with the sizes of
# the files it downloads. A change to the page links again, so every step
# sees the final files.
set(_page index.html page.css page.js)
list(TRANSFORM _page PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/web/)
set_property(TARGET pourfall APPEND PROPERTY LINK_DEPENDS ${_page} ${CMAKE_CURRENT_SOURCE_DIR}/web/CopyPage.cmake)
add_custom_command(TARGET pourfall POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/web -DOUT=${POURFALL_WEB_OUT}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/web/CopyPage.cmake
  VERBATIM)

# The installable app: its manifest and icons (drawn by `pourfall --icons
# apps/web/icons`), then sw.js, which precaches the final files above for
# offline play (apps/web/sw, installed by scripts/bootstrap --web). A change to
# any of them relinks, so sw.js always lists what the folder holds.
set(_app ${CMAKE_CURRENT_SOURCE_DIR}/web)
find_program(POURFALL_NODE node REQUIRED)
if(NOT EXISTS ${_app}/sw/node_modules/workbox-build)
  message(FATAL_ERROR "the service worker's generator is not installed: run scripts/bootstrap --web "
                      "(or: cd apps/web/sw && npm ci)")
endif()
file(GLOB _icons CONFIGURE_DEPENDS ${_app}/icons/*.png)
set_property(TARGET pourfall APPEND PROPERTY LINK_DEPENDS ${_app}/manifest.webmanifest ${_icons}
                                                          ${_app}/sw/generate-sw.mjs)
add_custom_command(TARGET pourfall POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${_app}/manifest.webmanifest ${POURFALL_WEB_OUT}/
  COMMAND ${CMAKE_COMMAND} -E make_directory ${POURFALL_WEB_OUT}/icons
  COMMAND ${CMAKE_COMMAND} -E copy ${_icons} ${POURFALL_WEB_OUT}/icons/
  COMMAND ${POURFALL_NODE} ${_app}/sw/generate-sw.mjs ${POURFALL_WEB_OUT}
  VERBATIM)
