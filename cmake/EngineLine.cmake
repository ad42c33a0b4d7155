# Game code reaches SDL, Box2D and SQLite only through the engine. Their
# headers sit in the system include folder, which no include path can hide,
# so game code gets a folder at the front of its include path holding, under
# each of their names, a header that stops the build and says why.
set(POURFALL_LINE_DIR ${CMAKE_BINARY_DIR}/engine_line)

# Stops every header in `folder` matching `pattern`, included as
# <prefix/name>, and as <name> when `prefix` is empty.
function(pourfall_line_stop library modules folder prefix pattern)
  file(GLOB headers RELATIVE ${folder} ${folder}/${pattern})
  foreach(header IN LISTS headers)
    set(as ${header})
    if(prefix)
      set(as ${prefix}/${header})
    endif()
    file(CONFIGURE OUTPUT ${POURFALL_LINE_DIR}/${as} CONTENT
         "#error \"game code uses ${library} only through the engine (${modules})\"\n")
  endforeach()
endfunction()

get_target_property(_sdl_dirs SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
foreach(dir IN LISTS _sdl_dirs)
  pourfall_line_stop(SDL "engine/render, engine/ui, engine/audio, engine/platform" ${dir} "" "*.h")
  pourfall_line_stop(SDL "engine/render, engine/ui, engine/audio, engine/platform" ${dir} SDL2 "*.h")
endforeach()
get_target_property(_box2d_dirs box2d::box2d INTERFACE_INCLUDE_DIRECTORIES)
foreach(dir IN LISTS _box2d_dirs)
  pourfall_line_stop(Box2D engine/physics ${dir}/box2d box2d "*.h")
endforeach()
foreach(dir IN LISTS SQLite3_INCLUDE_DIRS)
  pourfall_line_stop(SQLite engine/store ${dir} "" "sqlite3*.h")
endforeach()

# For targets whose sources are game code.
function(pourfall_game_code target)
  target_include_directories(${target} BEFORE PRIVATE ${POURFALL_LINE_DIR})
endfunction()
