#!/usr/bin/env bash
# Builds the addon README's own sketch (its mysketch/ code blocks, taken from the README now, so
# that what a newcomer copies is what was built) out of the sandbox's tree, and runs it.
#   consumer_test.sh installed BUILD_DIR  WORK_DIR README CXXFLAGS [CMAKE_ARGS...]
#     installs BUILD_DIR into a fresh prefix, then builds the sketch with its CMakeLists.txt
#     (find_package) and with its Makefile (pkg-config); runs fall from both, which must print
#     what the README shows, and mysketch in a window, closed with Escape
#   consumer_test.sh source    SOURCE_DIR WORK_DIR README CXXFLAGS [CMAKE_ARGS...]
#     its CMakeLists.txt with the find_package line swapped for add_subdirectory(SOURCE_DIR), as
#     the README says; compiles the sketch's sources only: configure checks that the targets
#     resolve and the compile that their headers are found, without building the libraries a
#     second time; and the blocks that show a file of the tree (the worked shape) must show it whole
# CXXFLAGS go to the sketch's compiles (warnings, sanitizers); CMAKE_ARGS to its configure.
#
# mysketch gets real input, so the installed route runs on a private X server of its own: a key
# sent to the suite's shared server could reach another test's window.
set -euo pipefail

source "$(dirname "$0")/../e2e/x_session.sh"
if [ "${1:-}" = installed ]; then own_server "$0" "$@"; fi

route=$1
tree=$2
parent=$3
readme=$4
cxxflags=$5
shift 5

mkdir -p "$parent"
work=$(mktemp -d "$parent/consumer-$route.XXXXXX")

fail() {
  echo "consumer: $*" >&2
  exit 1
}

# Runs a step quietly; its output is shown only when it fails.
step() {
  local what=$1
  shift
  if ! "$@" >"$work/step.log" 2>&1; then
    cat "$work/step.log" >&2
    fail "$what failed"
  fi
}

# Every fenced block whose first line is a comment naming mysketch/FILE becomes that file; the
# block that starts with `$ ./fall` is what fall prints. One whose first line names a file of this
# tree, addons/PATH, shows that file whole (the worked shape): it goes to shown/, / as %.
sketch=$work/mysketch
shown=$work/shown
mkdir -p "$sketch" "$shown"
awk -v dir="$sketch" -v shown="$shown" '
  /^```/ { if (inside) { inside = 0; out = "" } else { inside = 1; first = 1 } next }
  inside && first {
    first = 0
    if ($0 ~ /^(\/\/|#) mysketch\/[A-Za-z0-9_.]+$/) { out = dir "/" substr($0, index($0, "mysketch/") + 9); printf "" > out }
    else if ($0 == "$ ./fall") { out = dir "/fall.expected"; printf "" > out; next }
    else if ($0 ~ /^\/\/ addons\/[A-Za-z0-9_.\/]+$/ && $0 !~ /\.\./) {
      name = substr($0, 4); gsub("/", "%", name); out = shown "/" name; printf "" > out; next
    }
  }
  inside && out != "" { print > out }
' "$readme"
for file in mysketch.cpp fall.cpp CMakeLists.txt Makefile fall.expected; do
  [ -s "$sketch/$file" ] || fail "$readme has no mysketch/$file block"
done

# A sketch has the Box2D the addon was built with linked in, and no other: not Debian's shared
# library beside it.
has_our_box2d() {
  if grep -q 'NEEDED.*libbox2d' <(readelf -d "$1"); then fail "$1 loads Debian's libbox2d beside the addon's Box2D"; fi
  grep -q ' [tT] b2World::Step(' <(nm -C "$1") || fail "$1 has no Box2D of its own linked in"
}

# fall steps a world without a window: it links the toolkit's core alone, none of the platform's
# libraries, and runs where there is no display at all.
run_fall() {
  has_our_box2d "$1"
  if ldd "$1" | grep -E '\b(libGL|libGLU|libglfw|libX11)\b'; then fail "$1 loads the window's libraries above"; fi
  env -u DISPLAY "$1" >"$work/fall.out" 2>&1 || fail "$1 failed: $(cat "$work/fall.out")"
  diff -u "$sketch/fall.expected" "$work/fall.out" >&2 || fail "$1 printed other than the README shows (above)"
}

# mysketch as a user runs it: its window, called after the program, comes up with the green balls
# drawn in it, and Escape ends it with status 0. The waits are for the window and its first
# frames, never for the physics.
run_sketch() {
  "$1" >"$work/sketch.out" 2>&1 &
  pid=$!
  local drawn=""
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    if [ -z "${wid:-}" ]; then
      find_window "^$(basename "$1")\$" || true
    elif shot && convert "$work/shot.ppm" -format %c histogram:info: | grep -qi '#00FF00'; then
      drawn=1
      break
    fi
    sleep 0.1
  done
  [ -n "$drawn" ] || fail "no window called $(basename "$1") with the green balls in it from $1: $(cat "$work/sketch.out")"
  quit_with_escape 3
  wid=""
}

case $route in
  installed)
    prefix=$work/prefix
    step "cmake --install" cmake --install "$tree" --prefix "$prefix"
    step "configure" cmake -S "$sketch" -B "$work/cmake" "-DCMAKE_PREFIX_PATH=$prefix" "-DCMAKE_CXX_FLAGS=$cxxflags" "$@"
    step "build" cmake --build "$work/cmake" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
    run_fall "$work/cmake/fall"
    run_sketch "$work/cmake/mysketch"
    # A project that asks for Box2D itself as well, after the addon, gets the same one.
    mkdir -p "$work/also-box2d"
    cp "$sketch"/*.cpp "$work/also-box2d/"
    sed 's/^find_package(ofxPhysics.*/&\nfind_package(box2d)/; $a target_link_libraries(fall PRIVATE box2d::box2d)' \
      "$sketch/CMakeLists.txt" >"$work/also-box2d/CMakeLists.txt"
    step "configure, with find_package(box2d)" cmake -S "$work/also-box2d" -B "$work/also-box2d/build" \
      "-DCMAKE_PREFIX_PATH=$prefix" "-DCMAKE_CXX_FLAGS=$cxxflags" "$@"
    step "build, with find_package(box2d)" cmake --build "$work/also-box2d/build" --target fall
    run_fall "$work/also-box2d/build/fall"
    command -v pkg-config >/dev/null || fail "pkg-config is missing (bash scripts/install-deps.sh test installs it)"
    step "make with pkg-config" env CXXFLAGS="$cxxflags" PKG_CONFIG_PATH="$prefix/lib/pkgconfig" make -C "$sketch"
    run_fall "$sketch/fall"
    echo "consumer: the README's sketch built with find_package and with pkg-config, and run, on the addon's Box2D"
    ;;
  source)
    # The worked shape shown on the page is the code the suite builds and tests.
    files=$(ls "$shown")
    [ -n "$files" ] || fail "$readme shows no file of the tree whole"
    for file in $files; do
      diff -u "$tree/${file//%//}" "$shown/$file" >&2 || fail "$readme shows ${file//%//} other than it is (above)"
    done
    grep -q '^find_package(ofxPhysics' "$sketch/CMakeLists.txt" || fail "the sketch's CMakeLists.txt has no find_package(ofxPhysics ...) line"
    sed -i "s|^find_package(ofxPhysics.*|add_subdirectory($tree ofxPhysics EXCLUDE_FROM_ALL)|" "$sketch/CMakeLists.txt"
    step "configure" cmake -S "$sketch" -B "$work/cmake" "-DCMAKE_CXX_FLAGS=$cxxflags" "$@"
    objects=(mysketch.cpp.o fall.cpp.o) # the Makefile generators' names for the objects
    if [ -f "$work/cmake/build.ninja" ]; then
      objects=(CMakeFiles/mysketch.dir/mysketch.cpp.o CMakeFiles/fall.dir/fall.cpp.o)
    fi
    for object in "${objects[@]}"; do step "compile $object" cmake --build "$work/cmake" --target "$object"; done
    echo "consumer: the README's sketch compiled against ofxPhysics::ofxPhysics from $tree"
    ;;
  *)
    fail "unknown route '$route' (installed or source)"
    ;;
esac
