#!/usr/bin/env bash
# Fetches and unpacks, once, the Debian source packages that the build compiles: Box2D for every
# build (cmake/box2d), and GLU, for the tessellator the browser build uses.
#
#   debian-sources.sh DIR box2d|glu...
#
# apt finds source packages through a deb-src entry, which `install-deps.sh build` adds when there
# is none. Runs as the user: the sources belong to the build tree, not to the system.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: debian-sources.sh DIR box2d|glu..." >&2; exit 2; }
mkdir -p "$1"
cd "$1"
shift

# apt's own chatter goes to a log that is shown only when something fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
fetch() {
  if ! apt-get source -q "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "debian-sources: apt-get source $* failed (its output is above); bash scripts/install-deps.sh build" \
      "adds the deb-src entry and dpkg-dev it needs" >&2
    exit 1
  fi
}

for package in "$@"; do
  case $package in
    box2d)
      # The release's own 2.4.1, unpacked with Debian's patches: our patch and the bench's digests are
      # for it, whatever newer one another deb-src entry may offer.
      if [ ! -f box2d-2.4.1/src/dynamics/b2_world.cpp ]; then
        suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
        echo "debian-sources: fetching Box2D's source package from $suite" >&2
        fetch "box2d/$suite"
        [ -f box2d-2.4.1/src/dynamics/b2_world.cpp ] ||
          { echo "debian-sources: $suite's Box2D is not 2.4.1: $(ls -d box2d-*/ | paste -sd' ')" >&2; exit 1; }
      fi
      ;;
    glu)
      # Of GLU only the upstream tarball: Debian's diff for it is missing from some mirrors, and the
      # tessellator needs none of its changes.
      if ! compgen -G 'glu-*/src/libtess/tess.c' >/dev/null; then
        echo "debian-sources: fetching GLU's source tarball" >&2
        fetch --tar-only libglu
        tar -xzf libglu_*.orig.tar.gz
      fi
      ;;
    *)
      echo "debian-sources: no package '$package' (box2d or glu)" >&2
      exit 2
      ;;
  esac
done
