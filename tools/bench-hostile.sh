#!/usr/bin/env bash
# Worlds written to break the browser, drawn by the batch capture of a build:
# each one's wall time and peak memory beside its goal.
#   tools/bench-hostile.sh BUILD_DIR
# Exit status 0 when every goal is met.
set -uo pipefail
build=$1
quorvane="$build/out/quorvane"
if [ ! -x "$quorvane" ]; then
    echo "$quorvane is missing" >&2
    exit 2
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-hostile.XXXXXX")
trap 'rm -rf "$dir"' EXIT
header='#VRML V2.0 utf8'

# 10,000 Inlines of one 60-byte file: fetched once, drawn in a few seconds.
printf '%s\nShape { geometry Box { size 0.1 0.1 0.1 } }\n' "$header" > "$dir/small.wrl"
{
    echo "$header"
    for i in $(seq 0 9999); do
        echo "Transform { translation $((i % 100)) $((i / 100)) 0 children Inline { url \"small.wrl\" } }"
    done
} > "$dir/inlines.wrl"
# 40 levels of Groups each using the one below twice: refused at once.
{
    echo "$header"
    echo "DEF A0 Shape { geometry Box { } }"
    for i in $(seq 1 40); do
        echo "DEF A$i Group { children [ USE A$((i - 1)) USE A$((i - 1)) ] }"
    done
} > "$dir/uses.wrl"
# 25 levels of PROTOs each instancing the one below twice: refused at once.
{
    echo "$header"
    echo "PROTO Q0 [ ] { Shape { geometry Box { } } }"
    for i in $(seq 1 25); do
        echo "PROTO Q$i [ ] { Group { children [ Q$((i - 1)) { } Q$((i - 1)) { } ] } }"
    done
    echo "Q25 { }"
} > "$dir/protos.wrl"
# 12 PROTOs each 1,500 Transforms deep, each instancing the one before.
{
    echo "$header"
    for i in $(seq 0 11); do
        inner="Shape { geometry Box { } }"
        [ "$i" -gt 0 ] && inner="P$((i - 1)) { }"
        printf 'PROTO P%d [ ] { ' "$i"
        printf 'Transform { children %.0s' $(seq 1 1500)
        printf '%s' "$inner"
        printf ' }%.0s' $(seq 1 1500)
        printf ' }\n'
    done
    echo "P11 { }"
} > "$dir/deep.wrl"

status=0
printf '%-34s %9s %9s %10s  %s\n' "world" "seconds" "goal" "peak MB" "outcome"
run() {
    local name=$1 file=$2 goal=$3 expect=$4
    local out="$dir/$name.png" log="$dir/$name.log"
    /usr/bin/time -f '%e %M' -o "$dir/$name.time" \
        "$quorvane" --capture-to "$out" --size 400x300 "$file" > "$log" 2>&1
    local rc=$?
    read -r seconds kb < <(tail -1 "$dir/$name.time") || true
    [ -n "${seconds:-}" ] || seconds=999
    local outcome="drawn"
    [ "$rc" -eq 2 ] && outcome="refused: $(sed -n 's/^cannot load [^:]*: Could not load [^:]*: //p' "$log" | head -1 | cut -c1-70)"
    [ "$rc" -ne 0 ] && [ "$rc" -ne 2 ] && outcome="exit status $rc"
    local met=yes
    awk "BEGIN { exit !($seconds <= $goal) }" || met=no
    case "$outcome" in "$expect"*) ;; *) met=no ;; esac
    [ "$met" = yes ] || status=1
    printf '%-34s %9s %9s %10s  %s%s\n' "$name" "$seconds" "<= $goal" "$(( ${kb:-0} / 1024 ))" \
        "$outcome" "$([ "$met" = yes ] || echo '  (goal missed)')"
}
run "10,000 Inlines of one file" "$dir/inlines.wrl" 5 drawn
run "40 levels of doubled USEs" "$dir/uses.wrl" 1 refused
run "25 levels of doubled PROTOs" "$dir/protos.wrl" 1 refused
run "12 PROTOs 1,500 levels deep" "$dir/deep.wrl" 1 refused
exit "$status"
