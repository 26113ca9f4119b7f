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
else
    "$bench" "$@" || status=$?
fi

peer_bench="$here/bench-peer.sh"
if [ -f "$peer_bench" ]; then
    peer_status=0
    bash "$peer_bench" "$build" "$worlds/terrain.wrl" || peer_status=$?
    if [ "$status" -eq 0 ]; then
        status=$peer_status
    fi
fi

capture_bench="$build/out/quorvane-bench-capture"
if [ -x "$capture_bench" ]; then
    capture_status=0
    "$capture_bench" || capture_status=$?
    if [ "$status" -eq 0 ]; then
        status=$capture_status
    fi
fi

hostile_bench="$here/bench-hostile.sh"
if [ -f "$hostile_bench" ]; then
    hostile_status=0
    bash "$hostile_bench" "$build" || hostile_status=$?
    if [ "$status" -eq 0 ]; then
        status=$hostile_status
    fi
fi

server_bench="$here/bench-server.sh"
if [ -f "$server_bench" ]; then
    server_status=0
    bash "$server_bench" "$build" || server_status=$?
    if [ "$status" -eq 0 ]; then
        status=$server_status
    fi
fi
exit "$status"
