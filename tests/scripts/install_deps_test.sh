#!/usr/bin/env bash
# What scripts/install-deps.sh tells a user who is not root, for each way sudo can stand: only the
# ways that can work for this user are offered. It runs with a PATH of its own, where dpkg-query
# says every package is missing and `id` and `sudo` are stand-ins, away from any terminal (as make
# is under CI or an IDE), so nothing is installed and no password is asked for. Where sudo lets
# the install run, the stand-in plays apt's status lines as a real install wrote them (the build
# group's on a fresh Debian 12 root, apt-status-build.txt), and the user sees them as progress.
#   install_deps_test.sh SCRIPT
set -euo pipefail

script=$1
status_lines=$(dirname "$0")/apt-status-build.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-in sudo, as $FAKE_SUDO says: free (no password for anything), listed (a password for
# everything, none for one command, so -l lists), asking (a password for everything, or for
# nothing the user may run: sudo cannot tell those apart without one). What it runs is logged.
cat >"$work/sudo" <<'SUDO'
#!/bin/bash
if [ "$1" = -n ] && [ "$FAKE_SUDO" != free ]; then
  if [ "$2" = -l ] && [ "$FAKE_SUDO" = listed ]; then
    printf 'User me may run the following commands on host:\n    (ALL : ALL) ALL\n    (root) NOPASSWD: /usr/bin/id\n'
    exit 0
  fi
  echo "sudo: a password is required" >&2
  exit 1
fi
[ "$1" = -n ] && shift
[ "$1" = -l ] && { echo "    (ALL) NOPASSWD: ALL"; exit 0; }
echo "$*" >>"$FAKE_LOG"
[ "$1" != tee ] || cat >>"$FAKE_LOG" # what it would write
# apt-get install's status lines, as APT::Status-Fd=2 has it write them, among its other output
if [[ " $* " == *" install "* ]]; then
  echo "Unpacking cmake (3.25.1-1) ..."
  cat "$FAKE_STATUS" >&2
fi
SUDO
printf '#!/bin/sh\nexit 1\n' >"$work/dpkg-query"
# apt-get's index targets: the release's suite has a deb entry (the first line of a sources.list)
# and no deb-src entry, so the build's Box2D source package needs one added.
echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.example/debian $(. /etc/os-release && echo "$VERSION_CODENAME") main" >"$work/sources.list"
cat >"$work/apt-get" <<APT
#!/bin/bash
[ "\$1" = indextargets ] && [ "\${@: -1}" = "Created-By: Packages" ] && echo "$work/sources.list:1"
exit 0
APT
printf '#!/bin/sh\ncase "$1" in -u) echo 1000 ;; -nG) echo "$FAKE_GROUPS" ;; esac\n' >"$work/id"
chmod +x "$work/sudo" "$work/dpkg-query" "$work/id" "$work/apt-get"

failures=0
# name | sudo (absent, free, listed, asking) | groups | what the output must hold | must not hold
cases=(
  "no sudo|absent|me|sudo is not installed|with sudo"
  "no sudo rights|asking|me users|sudo gives this user no rights|with sudo"
  "sudo group, no terminal|asking|me sudo|with sudo, in a terminal: sudo bash|install-deps: installing"
  "rules listed, no terminal|listed|me|with sudo, in a terminal: sudo bash|install-deps: installing"
  "no password|free|me|install-deps: installing cmake|needs root rights"
  "apt's progress|free|me|install-deps: downloading 53% (file 53 of 119)|dlstatus"
  "apt's progress, dpkg|free|me|install-deps: setting up 10% (libpsl5)|dpkg-exec"
  "the deb-src entry|free|me|adding /etc/apt/sources.list.d/sandbox-sources.list, a deb-src entry|needs root rights"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name sudo groups want unwanted <<<"$entry"
  bin=$work/bin-${name// /-}
  mkdir -p "$bin"
  for tool in bash awk paste grep tr cut dirname basename flock mktemp rm cat env sed head; do ln -s "$(command -v "$tool")" "$bin/"; done
  ln -s "$work/dpkg-query" "$work/id" "$work/apt-get" "$bin/"
  [ "$sudo" = absent ] || ln -s "$work/sudo" "$bin/"
  : >"$work/log"
  status=0
  setsid -w env PATH="$bin" FAKE_SUDO="$sudo" FAKE_GROUPS="$groups" FAKE_LOG="$work/log" FAKE_STATUS="$status_lines" \
    bash "$script" build >"$work/out" 2>&1 </dev/null || status=$?
  problem=""
  grep -qF "$want" "$work/out" || problem="no '$want'"
  if grep -qF "$unwanted" "$work/out"; then problem="$problem; '$unwanted' offered"; fi
  # dpkg comes to each package twice, unpacking and then configuring it: the progress names it once.
  repeated=$(sed -n 's/^install-deps: .* [0-9]*% (\(.*\))$/\1/p' "$work/out" | sort | uniq -d | paste -sd' ')
  [ -z "$repeated" ] || problem="$problem; named more than once: $repeated"
  # Whatever it cannot do, it always names the other ways in.
  if [ "$sudo" != free ]; then
    [ "$status" = 1 ] || problem="$problem; status $status, not 1"
    grep -qF "as root:                  su -c 'bash " "$work/out" || problem="$problem; no su -c line"
    grep -qF "or ask an administrator to run: apt-get install --no-install-recommends cmake" "$work/out" ||
      problem="$problem; no administrator's line"
  else
    grep -q "^env DEBIAN_FRONTEND=noninteractive apt-get .* install .*cmake" "$work/log" ||
      problem="$problem; apt-get not run through sudo"
    grep -qx "deb-src \[signed-by=.*\] http://deb.example/debian [a-z]* main" "$work/log" ||
      problem="$problem; no deb-src entry written through sudo"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $name: ${problem#; }"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
  fi
done
echo "install-deps: $((${#cases[@]} - failures)) passed, $failures failed"
[ "$failures" = 0 ]
