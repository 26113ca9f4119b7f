#!/usr/bin/env bash
# Runs the benchmarks of a build: tools/run-bench.sh <builddir> [browser bench options].
# The browser benchmark needs a display for its frame figures (tools/with-display.sh
# gives one); without OpenGL it still prints the load figures.
# Exit status: 0 when every goal is met, otherwise the first failing benchmark's status.
set -uo pipefail

if [ $# -lt 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <builddir> [options for quorvane-bench-browser]" >&2
    exit 2
fi
build=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
bench="$build/out/quorvane-bench-browser"
if [ ! -x "$bench" ]; then
    echo "$bench is missing: build with -DQV_BUILD_BENCH=ON" >&2
    exit 2
fi

status=0
worlds=$(mktemp -d)
trap 'rm -rf "$worlds"' EXIT
if [ $# -eq 0 ]; then
    "$bench" --folder "$worlds" || status=$?
    # The window's wait while larger worlds load: a 90 MB terrain, 60 MB of shapes.
    wait_status=0
    "$bench" --folder "$worlds/larger" --scale 1.9 --wait-only || wait_status=$?
    if [ "$status" -eq 0 ]; then
        status=$wait_status
    fi
else
    "$bench" "$@" || status=$?
fi

# Runs one more benchmark; its status counts when none failed before it.
also() {
    local part_status=0
    "$@" || part_status=$?
    if [ "$status" -eq 0 ]; then
        status=$part_status
    fi
}

[ -f "$here/bench-peer.sh" ] && also bash "$here/bench-peer.sh" "$build" "$worlds/terrain.wrl"
[ -x "$build/out/quorvane-bench-capture" ] && also "$build/out/quorvane-bench-capture"
[ -x "$build/out/quorvane-bench-history" ] && also "$build/out/quorvane-bench-history"
[ -x "$build/out/quorvane-bench-script" ] && also "$build/out/quorvane-bench-script"
[ -x "$build/out/quorvane-bench-sensors" ] && also "$build/out/quorvane-bench-sensors"
if [ -x "$build/out/quorvane-bench-walk" ]; then
    if [ -f "$worlds/terrain.wrl" ]; then
        also "$build/out/quorvane-bench-walk" "$worlds/terrain.wrl"
    else
        also "$build/out/quorvane-bench-walk"
    fi
fi
[ -f "$here/bench-hostile.sh" ] && also bash "$here/bench-hostile.sh" "$build"
[ -f "$here/bench-server.sh" ] && also bash "$here/bench-server.sh" "$build"
exit "$status"
