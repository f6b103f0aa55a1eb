#!/usr/bin/env bash
# The window-less physics program: it runs with no display, and neither its link line nor the
# program itself names GL, GLU, GLFW or X11.
# Usage: windowless_test.sh PROGRAM LINK_COMMAND_FILE
set -u
program=$1
link_command=$2
fail() { echo "windowless: $*" >&2; exit 1; }

out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" 2>&1) || fail "$program failed: $out"
echo "$out"
platform='(lib)?(GL|GLU|glfw|X11|xcb)\b'
if grep -Eo -- "-l(GL|GLU|glfw|X11)\b|lib(GL|GLU|glfw|X11)[.a-z0-9]*\.so" "$link_command"; then
  fail "the link line names the platform's libraries above"
fi
if ldd "$program" | grep -E "$platform"; then fail "the program loads the platform's libraries above"; fi
if nm -u "$program" | grep -E ' (gl[A-Z]|glu[A-Z]|glfw[A-Z]|X[A-Z])'; then
  fail "the program needs the platform's symbols above"
fi
echo "windowless: ran without a display, and links no GL, GLU, GLFW or X11"
