# The browser build (make web): the same targets built with Emscripten for WebAssembly and WebGL 1.
# GLU's tessellator is compiled here from Debian's source package, which scripts/debian-sources.sh
# unpacks into SANDBOX_SOURCES, as it does Box2D's for cmake/box2d; each program becomes a folder
# of a static site, site/NAME/index.html with its .js and .wasm beside it, in our own page (web/).

enable_language(C) # GLU's tessellator is C

file(GLOB gluSource LIST_DIRECTORIES true ${SANDBOX_SOURCES}/glu-*[0-9])
if(NOT EXISTS "${gluSource}/src/libtess/tess.c")
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/debian-sources.sh ${SANDBOX_SOURCES} glu
                  RESULT_VARIABLE fetched)
  file(GLOB gluSource LIST_DIRECTORIES true ${SANDBOX_SOURCES}/glu-*[0-9])
  if(NOT fetched EQUAL 0 OR NOT EXISTS "${gluSource}/src/libtess/tess.c")
    message(FATAL_ERROR "No GLU sources in ${SANDBOX_SOURCES} (what went wrong is above)")
  endif()
endif()

# GLU's tessellator alone, its units as GLU's Makefile.am lists them (priorityq.c includes the
# heap); its header is the toolkit's <GL/glu.h> here.
set(libtessUnits dict geom memalloc mesh normal priorityq render sweep tess tessmono)
list(TRANSFORM libtessUnits PREPEND ${gluSource}/src/libtess/)
list(TRANSFORM libtessUnits APPEND .c)
add_library(libtess STATIC ${libtessUnits})
target_include_directories(libtess SYSTEM PUBLIC ${gluSource}/include PRIVATE ${gluSource}/src/include)

# The site is the web build's product: nothing here is installed.
set(SANDBOX_INSTALL OFF CACHE BOOL "" FORCE)

set(webPage ${PROJECT_SOURCE_DIR}/web/page.html)
set(webWorker ${PROJECT_SOURCE_DIR}/web/sw.js)
set(webApp ${PROJECT_SOURCE_DIR}/scripts/web-app.py)
set(webSite ${CMAKE_BINARY_DIR}/site)
# Writes each file of a folder also compressed, FILE.gz and FILE.br, for servers that send those
# as they are (scripts/web-serve.py); the site's last step, after every page's files.
set(webCompress python3 ${PROJECT_SOURCE_DIR}/scripts/web-compress.py)
configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${webSite}/index.html COPYONLY)

# Makes a program a page, FOLDER/index.html, our page (web/page.html) beside the program's
# index.js and index.wasm, with the icons, manifest and service worker that make it an app that
# opens offline. DESCRIPTION is the page's and the app's one sentence; WIDE and NARROW, where given,
# are the screenshots an install prompt shows, of a wide screen and an upright phone. CONTROLS are the keys
# a touch screen gets buttons for, three words each: the key, the button's name, and "repeat" for
# one that repeats while held or "once". WebGL 1 only, and no legacy GL emulation; the memory grows
# with the pile; the runtime exits, so the page can say that the program has stopped.
function(sandbox_web_page target folder)
  cmake_parse_arguments(PARSE_ARGV 2 page "" "DESCRIPTION;WIDE;NARROW" "CONTROLS")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index RUNTIME_OUTPUT_DIRECTORY ${folder})
  # compile-hint.js, first in index.js, has the browser compile all of the program's JavaScript as it
  # downloads, off the page's thread, rather than each function at its first call in the start-up's tasks.
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    --extern-pre-js=${PROJECT_SOURCE_DIR}/web/compile-hint.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/compile-hint.js)
  set(CONTROLS "")
  while(page_CONTROLS)
    list(POP_FRONT page_CONTROLS key name repeats)
    set(repeatAttribute "")
    if(repeats STREQUAL "repeat")
      set(repeatAttribute " data-repeats")
    endif()
    string(APPEND CONTROLS "\n  <button type=\"button\" data-key=\"${key}\"${repeatAttribute}>${name}</button>")
  endwhile()
  if(CONTROLS)
    string(APPEND CONTROLS "\n")
  endif()
  set(DESCRIPTION ${page_DESCRIPTION})
  configure_file(${webPage} ${folder}/index.html @ONLY)
  foreach(form WIDE NARROW)
    if(page_${form})
      string(TOLOWER ${form} name)
      configure_file(${page_${form}} ${folder}/screenshot-${name}.png COPYONLY)
    endif()
  endforeach()
  # After every build of the program, since its service worker is named by what it built. The
  # program may come from another folder of the project, where this one cannot add steps to its build.
  get_filename_component(name ${folder} NAME)
  add_custom_target(${target}_app ALL COMMAND python3 ${webApp} ${folder} ${name} ${webWorker} VERBATIM)
  add_dependencies(${target}_app ${target})
endfunction()
