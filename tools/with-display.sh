#!/usr/bin/env bash
# Runs a command with an X display: the user's own, or a virtual one.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1600x1200x24 +extension GLX" "$@"
