#!/usr/bin/env bash
# Fetches and unpacks, once, the Debian source packages that the browser build compiles: Box2D, at
# the version the desktop build links, and GLU, for the tessellator the toolkit uses.
#
#   web-sources.sh DIR
#
# apt finds source packages through a deb-src entry, which `install-deps.sh web` adds when there is
# none. Runs as the user: the sources belong to the build tree, not to the system.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: web-sources.sh DIR" >&2; exit 2; }
mkdir -p "$1"
cd "$1"

# apt's own chatter goes to a log that is shown only when something fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
fetch() {
  if ! apt-get source -q "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "web-sources: apt-get source $* failed (its output is above); bash scripts/install-deps.sh web" \
      "adds the deb-src entry it needs" >&2
    exit 1
  fi
}

if ! compgen -G 'box2d-*/src/CMakeLists.txt' >/dev/null; then
  version=$(dpkg-query -W -f='${source:Version}' libbox2d-dev 2>/dev/null || true)
  echo "web-sources: fetching Box2D's source package${version:+ $version}"
  fetch "box2d${version:+=$version}"
fi

# Of GLU only the upstream tarball: Debian's diff for it is missing from some mirrors, and the
# tessellator needs none of its changes.
if ! compgen -G 'glu-*/src/libtess/tess.c' >/dev/null; then
  echo "web-sources: fetching GLU's source tarball"
  fetch --tar-only libglu
  tar -xzf libglu_*.orig.tar.gz
fi
