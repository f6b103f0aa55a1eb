#!/usr/bin/env bash
# Runs a command on the current X display, or on a fresh Xvfb screen when there is none.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
