#!/usr/bin/env bash
# Runs the test suite as `make test` does: ctest on a virtual display of its
# own (also on a desktop that has one), with an empty home and temporary
# folder that must still be empty afterwards: no test leaves files behind or
# writes into a home.
#   tools/run-tests.sh BUILD_DIR [ctest options...]
set -euo pipefail
build=$1
shift
run=$(mktemp -d "${TMPDIR:-/tmp}/qv-tests.XXXXXX")
trap 'rm -rf "$run"' EXIT
mkdir "$run/home" "$run/tmp"
status=0
HOME="$run/home" TMPDIR="$run/tmp" "$(dirname "$0")/with-display.sh" --virtual \
    ctest --test-dir "$build" --output-on-failure "$@" || status=$?
left=$(find "$run/home" "$run/tmp" -mindepth 1 -maxdepth 4 | sed "s|^$run/||" | head -20)
if [ -n "$left" ]; then
    echo "Tests left files behind (in their home or temporary folder):"
    echo "$left"
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
