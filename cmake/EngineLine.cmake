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

# The operating system is the engine's too (engine/platform). The standard
# library includes some of these headers itself, so their stops let one
# through when it is included deeper than game code writes it: a game source
# includes at level 1 and the header it includes at level 2 (so a game
# header's includes are checked in every source that includes it directly),
# while the standard library reaches them from its own headers. The browser's
# C library lays its headers out otherwise; the native build holds the line.
if(NOT EMSCRIPTEN)
  set(_os_headers unistd.h poll.h signal.h fcntl.h pthread.h dlfcn.h spawn.h sched.h semaphore.h termios.h dirent.h
                  pwd.h grp.h syslog.h netdb.h mqueue.h aio.h sys/*.h linux/*.h arpa/*.h netinet/*.h net/*.h)
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    foreach(pattern IN LISTS _os_headers)
      file(GLOB headers RELATIVE ${dir} ${dir}/${pattern})
      foreach(header IN LISTS headers)
        # system_header: #include_next is an extension -Wpedantic would name in every game file.
        file(CONFIGURE OUTPUT ${POURFALL_LINE_DIR}/${header} CONTENT
             "#pragma GCC system_header\n#if __INCLUDE_LEVEL__ <= 2\n#error \"game code uses the operating system only through the engine (engine/platform)\"\n#endif\n#include_next <${header}>\n")
      endforeach()
    endforeach()
  endforeach()
endif()

# For targets whose sources are game code.
function(pourfall_game_code target)
  target_include_directories(${target} BEFORE PRIVATE ${POURFALL_LINE_DIR})
endfunction()
