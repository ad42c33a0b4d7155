# The game as a web page: pourfall.js, .wasm and .data (the assets and the
# interface's fonts, preloaded into the page's file system where the native
# program finds them) beside our index.html, page.css and page.js, all in
# build/<preset>/web/. dev.html stays in the source tree (scripts/serve-web --dev).
set(POURFALL_WEB_OUT ${CMAKE_BINARY_DIR}/web)
target_compile_definitions(pourfall_app PRIVATE POURFALL_ASSETS_DIR="/assets")

# EditorAnswers: the level editor's questions (apps/web/editor.html), web only.
add_executable(pourfall pourfall/WebMain.cpp pourfall/EditorAnswers.cpp)
target_compile_definitions(pourfall PRIVATE POURFALL_ASSETS_DIR="/assets")
target_link_libraries(pourfall PRIVATE pourfall_app pourfall_sim_results)
pourfall_game_code(pourfall)
set_target_properties(pourfall PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${POURFALL_WEB_OUT} SUFFIX ".js")

# The interface's fonts, cut down to the characters the game can show: the
# texts of the assets and every character beyond ASCII in the code that draws
# (scripts/subset-fonts; it fails on a character the fonts have no glyph for).
# They are preloaded where the game looks for the full ones.
set(_fonts /usr/share/fonts/truetype/dejavu)
set(_font_files ${_fonts}/DejaVuSans.ttf ${_fonts}/DejaVuSans-Bold.ttf)
set(_subset_dir ${CMAKE_BINARY_DIR}/fonts)
# Debian's fonttools sits beside Debian's Python, which a python3 earlier on PATH may not see.
if(NOT POURFALL_FONT_PYTHON)
  foreach(_python python3 /usr/bin/python3)
    execute_process(COMMAND ${_python} -c "import fontTools.subset" RESULT_VARIABLE _no_fonttools OUTPUT_QUIET ERROR_QUIET)
    if(NOT _no_fonttools)
      set(POURFALL_FONT_PYTHON ${_python} CACHE STRING "A Python that imports fontTools (scripts/bootstrap --web installs fonttools)")
      break()
    endif()
  endforeach()
  if(NOT POURFALL_FONT_PYTHON)
    message(FATAL_ERROR "no python3 imports fontTools, which cuts the web build's fonts: apt-get install fonttools (scripts/bootstrap --web)")
  endif()
endif()
file(GLOB_RECURSE _texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json)
list(FILTER _texts EXCLUDE REGEX "/assets/difficulty/")
file(GLOB_RECURSE _drawing_code CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
  ${PROJECT_SOURCE_DIR}/apps/pourfall/*.cpp ${PROJECT_SOURCE_DIR}/apps/pourfall/*.h
  ${PROJECT_SOURCE_DIR}/engine/ui/*.cpp ${PROJECT_SOURCE_DIR}/engine/ui/*.h)
set(_subset_fonts ${_subset_dir}/DejaVuSans.ttf ${_subset_dir}/DejaVuSans-Bold.ttf)
add_custom_command(OUTPUT ${_subset_fonts}
  COMMAND ${POURFALL_FONT_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/subset-fonts ${_subset_dir} ${_font_files}
          --texts ${_texts} --code ${_drawing_code}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/subset-fonts ${_font_files} ${_texts} ${_drawing_code}
  COMMENT "Cutting the fonts down to the game's characters"
  VERBATIM)
add_custom_target(pourfall_web_fonts DEPENDS ${_subset_fonts})
add_dependencies(pourfall pourfall_web_fonts)
target_link_options(pourfall PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  # web: the pages; worker: the level editor's bots, one game a Web Worker.
  -sENVIRONMENT=web,worker
  -sEXPORTED_FUNCTIONS=['_main','_malloc','_free']
  # SDL's audio resumes the page's sound on the first tap or key, as browsers
  # require; the names start with '$', which a build line would expand.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-funcs.json
  # SHELL: keeps the repeated option whole (CMake drops repeated options otherwise).
  "SHELL:--exclude-file '*.md'"
  # The difficulty report is for designers, not players.
  "SHELL:--exclude-file '*/assets/difficulty'"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${_subset_dir}/DejaVuSans.ttf@${_fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${_subset_dir}/DejaVuSans-Bold.ttf@${_fonts}/DejaVuSans-Bold.ttf")
# The preloaded files are read at link time.
file(GLOB_RECURSE _assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET pourfall APPEND PROPERTY LINK_DEPENDS ${_assets} ${_subset_fonts})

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
find_program(POURFALL_NODE NAMES node nodejs REQUIRED)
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

# Last of the steps after the link: brotli and gzip copies beside every file
# the page downloads (sw.js and the icons among them), for a server to send as
# they are (scripts/serve-web does). The steps above run with the link, so
# they come first.
add_custom_target(pourfall_web_compressed ALL
  COMMAND ${POURFALL_NODE} ${PROJECT_SOURCE_DIR}/scripts/precompress.mjs ${POURFALL_WEB_OUT}
  COMMENT "Compressing the page's files"
  VERBATIM)
add_dependencies(pourfall_web_compressed pourfall)
