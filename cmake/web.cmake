# The browser build (make web): the same targets built with Emscripten for WebAssembly and WebGL 1.
# Box2D and GLU's tessellator are compiled here from Debian's source packages, which
# scripts/web-sources.sh unpacks into SANDBOX_WEB_SOURCES; each program becomes a folder of a
# static site, site/NAME/index.html with its .js and .wasm beside it, in our own page (web/).

enable_language(C) # GLU's tessellator is C

set(SANDBOX_WEB_SOURCES ${CMAKE_BINARY_DIR}/sources CACHE PATH "Box2D's and GLU's unpacked source packages")
file(GLOB box2dSource LIST_DIRECTORIES true ${SANDBOX_WEB_SOURCES}/box2d-*[0-9])
file(GLOB gluSource LIST_DIRECTORIES true ${SANDBOX_WEB_SOURCES}/glu-*[0-9])
if(NOT EXISTS "${box2dSource}/src/CMakeLists.txt" OR NOT EXISTS "${gluSource}/src/libtess/tess.c")
  message(FATAL_ERROR "No Box2D or GLU sources in ${SANDBOX_WEB_SOURCES}: "
                      "bash scripts/web-sources.sh ${SANDBOX_WEB_SOURCES} fetches them (make web does)")
endif()

# Box2D as its own CMake project builds it, less its tests and testbed.
set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
add_subdirectory(${box2dSource} box2d EXCLUDE_FROM_ALL)
add_library(box2d::box2d ALIAS box2d)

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
configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${webSite}/index.html COPYONLY)

# Makes a program a page, FOLDER/index.html, our page (web/page.html) beside the program's
# index.js and index.wasm, with the icons, manifest and service worker that make it an app that
# opens offline. WebGL 1 only, and no legacy GL emulation; the memory grows with the pile; the
# runtime exits, so the page can say that the program has stopped.
function(sandbox_web_page target folder)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index RUNTIME_OUTPUT_DIRECTORY ${folder})
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  # The page goes beside the program by a target of its own: the program may come from another
  # folder of the project, where this one cannot add steps to its build.
  add_custom_command(OUTPUT ${folder}/index.html
                     COMMAND ${CMAKE_COMMAND} -E copy ${webPage} ${folder}/index.html
                     DEPENDS ${webPage} VERBATIM)
  add_custom_target(${target}_page DEPENDS ${folder}/index.html)
  add_dependencies(${target} ${target}_page)
  # After every build of the program, since its service worker is named by what it built.
  get_filename_component(name ${folder} NAME)
  add_custom_target(${target}_app ALL COMMAND python3 ${webApp} ${folder} ${name} ${webWorker} VERBATIM)
  add_dependencies(${target}_app ${target})
endfunction()
