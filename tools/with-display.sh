#!/usr/bin/env bash
# Runs a command with an X display: the user's own, or a virtual one.
#   tools/with-display.sh COMMAND...            the user's display when there is one
#   tools/with-display.sh --virtual COMMAND...  always a virtual display of its own
# The virtual server picks a free display number itself (no race with other
# servers started at the same time), never resets when its last client
# leaves, listens on no TCP port and admits only holders of its cookie.
set -euo pipefail

virtual=0
if [ "${1:-}" = "--virtual" ]; then
    virtual=1
    shift
fi
if [ "$virtual" -eq 0 ] && [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/qv-display.XXXXXX")
server=
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

auth="$work/Xauthority"
cookie=$(mcookie)
# The server takes every cookie of the file, whatever display it names.
: >"$auth"
xauth -q -f "$auth" add :0 . "$cookie"
mkfifo "$work/number"
Xvfb -displayfd 3 -noreset -nolisten tcp -auth "$auth" \
    -screen 0 1600x1200x24 +extension GLX 3>"$work/number" 2>"$work/server.log" &
server=$!
number=
read -r -t 30 number <"$work/number" || true
if [ -z "$number" ]; then
    echo "with-display: the virtual X server did not start:" >&2
    cat "$work/server.log" >&2
    exit 1
fi
xauth -q -f "$auth" add ":$number" . "$cookie"
export DISPLAY=":$number" XAUTHORITY="$auth"
unset WAYLAND_DISPLAY
"$@"
