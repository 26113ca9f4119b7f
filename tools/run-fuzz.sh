#!/usr/bin/env bash
# Runs the load path's fuzz target for a number of seconds:
#   tools/run-fuzz.sh BUILD_DIR SECONDS [JOBS]
# Seeds: the small scene files of the shared corpus (../shared/corpus beside
# the checkout, or $QUORVANE_CORPUS) and the tests' hostile worlds. What it
# finds (crashes, leaks, inputs slower than 5 s, more than 2 GB) lands in
# BUILD_DIR/fuzz/found; the corpus it grows stays in BUILD_DIR/fuzz/corpus
# for the next run. Ends with the executions and the coverage reached; exit
# status 1 when it found anything.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
jobs=${3:-2}
root=$(cd "$(dirname "$0")/.." && pwd)
target="$build/out/quorvane-fuzz-load"
corpus_dir=${QUORVANE_CORPUS:-$root/../shared/corpus}
work="$build/fuzz"
mkdir -p "$work/seeds" "$work/corpus" "$work/found" "$work/logs"

# Small files only: the fuzzer mutates them thousands of times a second.
if [ -d "$corpus_dir" ]; then
    find "$corpus_dir" -type f \( -name '*.wrl' -o -name '*.wrz' -o -name '*.gz' -o -name '*.WRL' \) \
        -size -32k -print0 | while IFS= read -r -d '' f; do
        cp "$f" "$work/seeds/corpus-$(echo "${f#"$corpus_dir"/}" | tr '/ ' '__')"
    done
fi
cp "$root"/tests/hostile/worlds/*.wrl "$work/seeds/"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0:allocator_may_return_null=1
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
cd "$work/logs"
"$target" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$work/found/" -print_final_stats=1 \
    "$work/corpus" "$work/seeds" 2>&1 | tee "$work/logs/fuzz.log" |
    grep --line-buffered -E "^#|INFO: fuzzed|DONE|crash|leak|timeout|oom" || true
found=$(find "$work/found" -type f | wc -l)
echo "found: $found inputs in $work/found"
[ "$found" -eq 0 ]
