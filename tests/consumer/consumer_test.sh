#!/usr/bin/env bash
# Builds the consumer program out of the sandbox's tree and runs it on the display.
#   consumer_test.sh installed BUILD_DIR  WORK_DIR [CMAKE_ARGS...]
#     installs BUILD_DIR into a fresh prefix and finds it there with find_package(ofxPhysics)
#   consumer_test.sh source    SOURCE_DIR WORK_DIR [CMAKE_ARGS...]
#     builds the toolkit and the addon from SOURCE_DIR through add_subdirectory
# CMAKE_ARGS go to the consumer's configure (generator, compiler, sanitizer flags).
# CONSUMER_COMPILE_ONLY=1 stops after compiling the consumer's own source: configure checks that
# the targets resolve and the compile that their headers are found, without building the
# libraries a second time.
set -euo pipefail

route=$1
tree=$2
parent=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$parent"
work=$(mktemp -d "$parent/consumer-$route.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs a step quietly; its output is shown only when it fails.
step() {
  local what=$1
  shift
  if ! "$@" >"$work/step.log" 2>&1; then
    cat "$work/step.log" >&2
    echo "consumer: $what failed" >&2
    exit 1
  fi
}

case $route in
  installed)
    step "cmake --install" cmake --install "$tree" --prefix "$work/prefix"
    route_args=("-DCMAKE_PREFIX_PATH=$work/prefix")
    ;;
  source)
    route_args=("-DOFXPHYSICS_SOURCE_DIR=$tree")
    ;;
  *)
    echo "consumer: unknown route '$route' (installed or source)" >&2
    exit 2
    ;;
esac

step "configure" cmake -S "$here" -B "$work/build" "${route_args[@]}" "$@"
if [ "${CONSUMER_COMPILE_ONLY:-}" = 1 ]; then
  object=main.cpp.o # the Makefile generators' name for the one object
  [ -f "$work/build/build.ninja" ] && object=CMakeFiles/consumer.dir/main.cpp.o
  step "compile" cmake --build "$work/build" --target "$object"
  echo "consumer: compiled against ofxPhysics::ofxPhysics from $tree"
  exit 0
fi
step "build" cmake --build "$work/build" -j "$(nproc)"
"$work/build/consumer"
