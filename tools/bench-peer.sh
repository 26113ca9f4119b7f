#!/usr/bin/env bash
# The browser next to a peer and to the bare engine, as whole processes:
#  - an animated world (25 turning boxes) in an 800x600 window: CPU time per
#    frame of quorvane and of view3dscene, frames counted as they reach the
#    X display (libqv_swapcount.so), CPU from /proc; A B A B.
#  - the batch capture of the 1 M-vertex terrain against a process that only
#    parses it with the engine: wall time and peak memory (/usr/bin/time).
# Usage: tools/bench-peer.sh <builddir> [terrain.wrl]   (needs a display)
# Exit status: 0 when every goal is met, 1 when one is missed, 2 cannot run.
set -uo pipefail

build=$1
terrain=${2:-}
out="$build/out"
counter_lib="$out/libqv_swapcount.so"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
settle=3
span=5
rounds=2
status=0

animated_world() {
    printf '#VRML V2.0 utf8\nViewpoint { position 0 4 16 orientation 1 0 0 -0.25 }\n'
    printf 'Shape { appearance Appearance { material Material { diffuseColor 0.3 0.5 0.3 } } geometry Box { size 20 0.1 20 } }\n'
    for i in $(seq 0 24); do
        x=$(( (i % 5) * 3 - 6 )); z=$(( (i / 5) * 3 - 6 ))
        printf 'DEF T%d Transform { translation %d 1 %d children Shape { appearance Appearance { material Material { diffuseColor 0.%02d 0.4 0.6 } } geometry Box { size 1.5 1.5 1.5 } } }\n' "$i" "$x" "$z" "$((20 + 3 * i))"
        printf 'DEF C%d TimeSensor { cycleInterval %d loop TRUE }\n' "$i" "$((2 + i % 4))"
        printf 'DEF R%d OrientationInterpolator { key [0 0.5 1] keyValue [0 1 0 0, 0 1 0 3.14159, 0 1 0 6.28318] }\n' "$i"
        printf 'ROUTE C%d.fraction_changed TO R%d.set_fraction\nROUTE R%d.value_changed TO T%d.set_rotation\n' "$i" "$i" "$i" "$i"
    done
}

# CPU milliseconds per frame of a program drawing the animated world: prints "ms fps".
cpu_per_frame() {
    local count="$work/frames" pid c0 c1 t0 t1
    head -c 8 /dev/zero >"$count"
    QV_SWAP_COUNT_FILE="$count" LD_PRELOAD="$counter_lib" "$@" >/dev/null 2>&1 &
    pid=$!
    if [ -n "${resize_to:-}" ]; then
        # quorvane takes no window size on its command line: its window is resized
        timeout 10 xdotool search --sync --onlyvisible --pid "$pid" windowsize %@ $resize_to \
            >/dev/null 2>&1
    fi
    sleep "$settle"
    c0=$(od -An -t u8 -N8 "$count" | tr -d ' '); t0=$(awk '{print $14+$15}' "/proc/$pid/stat")
    sleep "$span"
    c1=$(od -An -t u8 -N8 "$count" | tr -d ' '); t1=$(awk '{print $14+$15}' "/proc/$pid/stat")
    kill "$pid"; wait "$pid" 2>/dev/null
    awk -v c=$((c1 - c0)) -v t=$((t1 - t0)) -v hz="$(getconf CLK_TCK)" -v s="$span" \
        'BEGIN { if (c < 1) c = 1; printf "%.2f %.1f\n", 1000 * t / hz / c, c / s }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

verdict() { awk -v a="$1" -v b="$2" -v g="$3" 'BEGIN { r = a / b; printf "%.2fx (goal <= %.2fx) %s\n", r, g, (r <= g) ? "met" : "MISSED"; exit (r <= g) ? 0 : 1 }'; }

frames_vs_peer() {
    if ! command -v view3dscene >/dev/null; then
        echo "  view3dscene is not installed: CPU per frame not compared"
        status=2
        return
    fi
    animated_world >"$work/animated.wrl"
    local ours=() peer=()
    for _ in $(seq "$rounds"); do
        ours+=("$(resize_to="800 600" cpu_per_frame "$out/quorvane" "$work/animated.wrl")")
        peer+=("$(cpu_per_frame view3dscene "$work/animated.wrl" --geometry 800x600)")
    done
    local a b
    a=$(printf '%s\n' "${ours[@]}" | cut -d' ' -f1 | median)
    b=$(printf '%s\n' "${peer[@]}" | cut -d' ' -f1 | median)
    echo "animated world, 800x600 window: CPU time per frame (all threads, A B A B x $rounds)"
    echo "  quorvane    $a ms  (runs, ms and frames/s: ${ours[*]})"
    echo "  view3dscene $b ms  (runs: ${peer[*]})"
    echo -n "  ratio       "
    verdict "$a" "$b" 1.0 || status=1
}

timed() { /usr/bin/time -f '%e %M' "$@" 2>&1 >/dev/null | tail -1; }

batch_vs_parse() {
    if [ -z "$terrain" ] || [ ! -f "$terrain" ]; then
        echo "batch capture: no terrain world given, not measured"
        return
    fi
    local batch=() parse=()
    for _ in 1 2 3; do
        batch+=("$(timed env -u DISPLAY "$out/quorvane" --capture-to "$work/shot.png" "$terrain")")
        parse+=("$(timed "$out/quorvane-bench-browser" --probe engine-load "$terrain")")
    done
    local bt bm pt pm
    bt=$(printf '%s\n' "${batch[@]}" | cut -d' ' -f1 | median)
    bm=$(printf '%s\n' "${batch[@]}" | cut -d' ' -f2 | median)
    pt=$(printf '%s\n' "${parse[@]}" | cut -d' ' -f1 | median)
    pm=$(printf '%s\n' "${parse[@]}" | cut -d' ' -f2 | median)
    echo "batch capture of $(basename "$terrain") at 800x600, no display, against a bare engine parse (A B A B x 3)"
    echo "  time    $bt s against $pt s: $(verdict "$bt" "$pt" 1.4 || status=1)"
    echo "  memory  $((bm / 1024)) MiB against $((pm / 1024)) MiB: $(verdict "$bm" "$pm" 2.5 || status=1)"
    awk -v a="$bt" -v b="$pt" 'BEGIN { exit (a / b <= 1.4) ? 0 : 1 }' || status=1
    awk -v a="$bm" -v b="$pm" 'BEGIN { exit (a / b <= 2.5) ? 0 : 1 }' || status=1
}

echo
echo "Quorvane next to a peer browser and to the bare engine (whole processes)"
frames_vs_peer
batch_vs_parse
exit "$status"
