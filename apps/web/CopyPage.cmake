# Copies the page beside the game's files in OUT, with the sizes of the files
# page.js downloads written into it (a host may send them compressed, so the
# loading bar cannot rely on the size a response announces).
# cmake -DSOURCE=<apps/web> -DOUT=<build/web/web> -P CopyPage.cmake
cmake_minimum_required(VERSION 3.21)
foreach(name pourfall.wasm pourfall.data pourfall.js)
  file(SIZE ${OUT}/${name} size)
  list(APPEND sizes "\"${name}\": ${size}")
endforeach()
list(JOIN sizes ", " sizes)
set(POURFALL_RAW_SIZES "{ ${sizes} }")
file(READ ${SOURCE}/page.js script)
string(FIND "${script}" "@POURFALL_RAW_SIZES@" at)
if(at EQUAL -1)
  message(FATAL_ERROR "page.js has no @POURFALL_RAW_SIZES@ for the files' sizes")
endif()
configure_file(${SOURCE}/page.js ${OUT}/page.js @ONLY)
file(COPY_FILE ${SOURCE}/index.html ${OUT}/index.html ONLY_IF_DIFFERENT)
file(COPY_FILE ${SOURCE}/page.css ${OUT}/page.css ONLY_IF_DIFFERENT)
