#!/usr/bin/env bash
# Installs the Debian packages that a part of the sandbox needs, only the ones that are missing,
# so running it again is cheap. Uses sudo when not run as root, and says what else to do when
# this user cannot install them.
#
#   install-deps.sh [GROUP...]     GROUP: build (the default), test, bench, format, fuzz, web, web-test, pictures
#
# `make run` asks for build, `make test` for build and test, `make bench` for build and bench,
# `make format` and `make format-check` for format, `make fuzz` for fuzz, `make web` and
# `make test-web` for web, `make test-web` and `make lighthouse` for web-test; the scripts that make
# the README's pictures (scripts/animation.sh, scripts/example-screenshot.sh) for test and pictures.
set -euo pipefail

# The groups, one line each: the group's name, then its packages.
groups() {
  # the compiler, CMake and the libraries the program links (Xlib for the window's X errors and
  # its drawable; GLFW's native header, which hands them over, includes XRandR's); dpkg-dev to
  # unpack Box2D's source package, which the build compiles, and give Debian's flags for it (see
  # "The build's sources" below)
  echo build cmake g++ make dpkg-dev libglfw3-dev libgl-dev libglu1-mesa-dev libx11-dev libxrandr-dev
  # GoogleTest; a private X server with Mesa's software GL; xdotool, ImageMagick and a window
  # manager for the end-to-end test; pkg-config for the README's sketch built with a Makefile
  echo test libgtest-dev libgmock-dev xvfb xauth libgl1-mesa-dri xdotool imagemagick openbox pkgconf
  # the benchmark draws on a private X server too, and times the picture's answer to input
  # injected there through XTest
  echo bench xvfb xauth libgl1-mesa-dri libxtst-dev
  echo format clang-format
  # the fuzz target: Debian's clang, and libclang-rt-14-dev, which carries libFuzzer's runtime
  echo fuzz clang libclang-rt-14-dev
  # Emscripten for the browser build (which compiles GLU's source too), brotli for the site's
  # compressed copies; for its test Chromium, with the sandbox helper it needs where users may not
  # make namespaces (containers, chroots), and python3's WebSocket client
  echo web emscripten brotli chromium chromium-sandbox python3-websocket
  # the browser test reads the page's text off its screenshots with tesseract; npm installs
  # Lighthouse from the npm registry into the web build's tree
  echo web-test tesseract-ocr npm
  # xwd, which grabs the window's frames for the README's animation
  echo pictures x11-apps
}

[ $# -gt 0 ] || set -- build
wanted=()
for group in "$@"; do
  read -ra words <<<"$(groups | awk -v g="$group" '$1 == g')"
  if [ ${#words[@]} -eq 0 ]; then
    echo "install-deps: no group '$group' (there are: $(groups | awk '{ print $1 }' | paste -sd' '))" >&2
    exit 2
  fi
  wanted+=("${words[@]:1}")
done

missing_packages() {
  missing=()
  local p
  for p in "${wanted[@]}"; do
    # A Node.js of another package (NodeSource's) brings its own npm, and conflicts with Debian's.
    if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
    fi
  done
}

# The build's sources: Box2D's source package (and GLU's, for the web build), which
# scripts/debian-sources.sh fetches into the build tree. apt finds them only through a deb-src
# entry. When the build or web group is asked for and the release's own suite has none, deb_src
# holds the one to add: a copy of that suite's deb entry (its mirror, components and key) for
# sources, in deb_src_file.
deb_src=""
deb_src_file=""
# Whether apt's source files have a deb-src entry for the suite, from a plain read of them (one-line
# and deb822 forms): every make command asks, and apt-get indextargets takes a second or two.
#   has_deb_src SUITE
has_deb_src() {
  command -v apt-config >/dev/null || return 1
  local list parts file files=()
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  for file in "$list" "$parts"*.list "$parts"*.sources; do [ ! -f "$file" ] || files+=("$file"); done
  [ ${#files[@]} -gt 0 ] || return 1
  awk -v suite="$1" '
    FNR == 1 || /^[[:space:]]*$/ { types = suites = 0 }
    FILENAME ~ /\.list$/ && $1 == "deb-src" { for (i = 2; i <= NF; i++) if ($i == suite) found = 1 }
    FILENAME ~ /\.sources$/ && tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb-src") types = 1 }
    FILENAME ~ /\.sources$/ && tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == suite) suites = 1 }
    types && suites { found = 1 }
    END { exit !found }' "${files[@]}"
}
missing_deb_src() {
  deb_src=""
  [[ " ${*} " == *" build "* || " ${*} " == *" web "* ]] || return 0
  command -v apt-get >/dev/null || return 0
  local suite entry file at
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  ! has_deb_src "$suite" || return 0
  local targets=(apt-get indextargets --format '$(SOURCESENTRY)' "Release: $suite")
  [ -z "$("${targets[@]}" 'Created-By: Sources')" ] || return 0
  entry=$("${targets[@]}" 'Created-By: Packages' | head -n 1)
  [ -n "$entry" ] || return 0 # no deb entry for the suite: apt-get source will say what is wrong
  file=${entry%:*} at=${entry##*:}
  case "$file" in
    *.sources) # stanza number $at; only its type and suite change
      deb_src_file=/etc/apt/sources.list.d/sandbox-sources.sources
      deb_src=$(awk -v RS= -v at="$at" -v suite="$suite" 'NR == at {
        n = split($0, lines, "\n")
        for (i = 1; i <= n; i++) {
          if (lines[i] ~ /^Types:/) lines[i] = "Types: deb-src"
          if (lines[i] ~ /^Suites:/) lines[i] = "Suites: " suite
          print lines[i]
        } }' "$file") ;;
    *) # line number $at: deb [options] uri suite components
      deb_src_file=/etc/apt/sources.list.d/sandbox-sources.list
      deb_src=$(sed -n "${at}s/^[[:space:]]*deb[[:space:]]/deb-src /p" "$file") ;;
  esac
}

missing_packages
missing_deb_src "$@"
[ ${#missing[@]} -gt 0 ] || [ -n "$deb_src" ] || exit 0

script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
printf -v again '%q ' bash "$script" "$@"
again=${again% }

# How sudo can install for this user: "free" (no password asked), "password" (it asks for one), or
# nothing when it cannot. `sudo -n -l` lists the user's rules when it can without a password; when
# it cannot, it asks for one whether the user has rules or not, and then the groups that Debian's
# sudoers lets in tell.
sudo_route() {
  command -v sudo >/dev/null || return 0
  if sudo -n true 2>/dev/null; then
    echo free
  elif rules=$(sudo -n -l 2>/dev/null); then
    if grep -qE '^ +\(.*\) ALL$' <<<"$rules"; then echo password; fi
  elif id -nG | tr ' ' '\n' | grep -qxE 'sudo|admin|wheel'; then
    echo password
  fi
}

# Says what to do when this user cannot install packages, instead of leaving apt or sudo to say it,
# offering only the ways that can work for this user.
#   cannot_install REASON
cannot_install() {
  {
    echo "install-deps: these Debian packages are needed and not installed:"
    echo "  ${missing[*]}"
    echo "Installing them needs root rights, and $1. Any one of these does it:"
    if [ "$route" = password ]; then echo "  with sudo, in a terminal: sudo $again"; fi
    echo "  as root:                  su -c '$again'"
    echo "  or ask an administrator to run: apt-get install --no-install-recommends ${missing[*]}"
    echo "Then run the make command again."
  } >&2
  exit 1
}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  route=$(sudo_route)
  if ! command -v sudo >/dev/null; then
    cannot_install "sudo is not installed"
  fi
  case $route in
    free) ;;
    password)
      # Ask for the password only where someone can type it.
      if ! { : </dev/tty; } 2>/dev/null; then
        cannot_install "sudo needs a password but there is no terminal to type it in"
      fi
      echo "install-deps: sudo asks for your password to install: ${missing[*]}"
      if ! sudo -v; then
        route=""
        cannot_install "sudo refused (see its message above)"
      fi
      ;;
    *) cannot_install "sudo gives this user no rights to it" ;;
  esac
  sudo=(sudo)
fi

# One install at a time: two make targets run side by side would otherwise race for apt's lock.
exec 9<"$script"
flock 9
missing_packages
missing_deb_src "$@"
[ ${#missing[@]} -gt 0 ] || [ -n "$deb_src" ] || exit 0

if [ -n "$deb_src" ]; then
  echo "install-deps: the build compiles Box2D from Debian's source package: adding $deb_src_file, a deb-src entry"
  echo "$deb_src" | "${sudo[@]}" tee "$deb_src_file" >/dev/null
fi
[ ${#missing[@]} -eq 0 ] || echo "install-deps: installing ${missing[*]}"

# apt's progress, from the status lines it writes to stderr (sudo passes no other descriptor): on
# a terminal one line rewritten in place, elsewhere (CI, a log) a line at every tenth of each
# phase, which names the package (or file) apt is on only if no line before it has: dpkg comes to
# each package twice, unpacking them all and then configuring them, a few status lines each time.
# Its other lines go to the log.
#   show_progress LOG
show_progress() {
  local tty=0
  [ -t 1 ] && tty=1
  awk -F: -v tty="$tty" -v logfile="$1" '
    function show(text) {
      if (tty) printf "\r\033[K%s", text; else print text
      fflush()
    }
    $1 != "dlstatus" && $1 != "pmstatus" { print >>logfile; next }
    $2 == "dpkg-exec" { next }
    {
      phase = $1 == "dlstatus" ? "downloading" : "setting up"
      percent = int($3)
      what = $2
      if (phase == "downloading") { what = $4; sub(/^Retrieving /, "", what) }
      text = "install-deps: " phase " " percent "%"
      if (tty) {
        text = text " (" what ")"
        if (text != shown) show(text)
        shown = text
      } else if (phase != last || int(percent / 10) > tenth) {
        if (!((phase, what) in named)) text = text " (" what ")"
        named[phase, what] = 1
        show(text)
      }
      last = phase
      tenth = int(percent / 10)
    }
    END { if (tty && last != "") printf "\r\033[K" }'
}

# apt's own chatter goes to a log that is shown only when something fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300)
echo "install-deps: updating apt's package lists"
if ! { "${apt[@]}" update -qq >"$log" 2>&1 &&
  "${apt[@]}" install -y -qq --no-install-recommends -o APT::Status-Fd=2 "${missing[@]}" 2>&1 >>"$log" |
  show_progress "$log"; }; then
  cat "$log" >&2
  echo "install-deps: apt-get could not install ${missing[*]} (its output is above)" >&2
  exit 1
fi
echo "install-deps: done"
