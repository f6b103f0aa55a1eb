#!/usr/bin/env bash
# Installs the Debian packages that a part of the sandbox needs, only the ones that are missing,
# so running it again is cheap. Uses sudo when not run as root.
#
#   install-deps.sh [GROUP...]     GROUP: build (the default), test, bench, format
#
# `make run` asks for build, `make test` for build and test, `make bench` for build and bench,
# `make format` and `make format-check` for format.
set -euo pipefail

packages_of() {
  case "$1" in
    # the compiler, CMake and the libraries the program links
    build) echo cmake g++ make libbox2d-dev libglfw3-dev libgl-dev libglu1-mesa-dev ;;
    # GoogleTest; a private X server with Mesa's software GL; xdotool, ImageMagick and a window
    # manager for the end-to-end test
    test) echo libgtest-dev libgmock-dev xvfb xauth libgl1-mesa-dri xdotool imagemagick openbox ;;
    # the benchmark draws on a private X server too
    bench) echo xvfb xauth libgl1-mesa-dri ;;
    format) echo clang-format ;;
    *) return 1 ;;
  esac
}

[ $# -gt 0 ] || set -- build
wanted=()
for group in "$@"; do
  if ! list=$(packages_of "$group"); then
    echo "install-deps: no group '$group' (there are build, test, bench and format)" >&2
    exit 2
  fi
  read -ra words <<<"$list"
  wanted+=("${words[@]}")
done

missing_packages() {
  missing=()
  local p
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
    fi
  done
}

missing_packages
[ ${#missing[@]} -gt 0 ] || exit 0

script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
printf -v again '%q ' bash "$script" "$@"
again=${again% }

# Says what to do when this user cannot install packages, instead of leaving apt or sudo to say it:
#   cannot_install REASON sudo|-    (sudo: sudo may still work from a terminal)
cannot_install() {
  {
    echo "install-deps: these Debian packages are needed and not installed:"
    echo "  ${missing[*]}"
    echo "Installing them needs root rights, and $1. Any one of these does it:"
    echo "  as root:                  su -c '$again'"
    if [ "$2" = sudo ]; then echo "  with sudo, in a terminal: sudo $again"; fi
    echo "  or ask an administrator to run: apt-get install --no-install-recommends ${missing[*]}"
    echo "Then run the make command again."
  } >&2
  exit 1
}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    cannot_install "sudo is not installed" -
  fi
  if ! sudo -n true 2>/dev/null; then
    # sudo wants a password: ask for it only where someone can type it.
    if ! { : </dev/tty; } 2>/dev/null; then
      cannot_install "sudo needs a password but there is no terminal to type it in" sudo
    fi
    echo "install-deps: sudo asks for your password to install: ${missing[*]}"
    sudo -v || cannot_install "sudo refused (see its message above)" -
  fi
  sudo=(sudo)
fi

# One install at a time: two make targets run side by side would otherwise race for apt's lock.
exec 9<"$script"
flock 9
missing_packages
[ ${#missing[@]} -gt 0 ] || exit 0

echo "install-deps: installing ${missing[*]}"
# apt's own chatter goes to a log that is shown only when something fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300)
if ! { "${apt[@]}" update -qq && "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; } \
  >"$log" 2>&1; then
  cat "$log" >&2
  echo "install-deps: apt-get could not install ${missing[*]} (its output is above)" >&2
  exit 1
fi
echo "install-deps: done"
