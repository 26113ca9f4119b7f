#!/usr/bin/env bash
# Load benchmark of the world server against nginx serving the same folder,
# on the loopback address only. Usage: tools/bench-server.sh [BUILD] (default
# build/). Installs wrk and nginx from Debian when they are missing.
#
# Every case runs the world server and nginx in turn, A B A B, for ROUNDS
# rounds (default 3) of BENCH_SECONDS seconds (default 5); the figures are
# medians over the rounds and the ratios medians of the round-by-round ratios,
# so that a shared machine's drift hits both alike.
# Goals:
#   - a small world and a 1 MB file at 64 keep-alive connections (wrk):
#     >= 0.5 x nginx's requests/s, p99 <= 1.5 x nginx's, no errors;
#   - 1,000 keep-alive connections (wrk): no timeouts, no errors;
#   - 1,000 keep-alive connections all asking at once (our own harness):
#     every connection's first answer byte within 0.5 s;
#   - a normal client beside 1,000 slow clients that send a byte every 2 s:
#     answered within 100 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
SECONDS_EACH=${BENCH_SECONDS:-5}
ROUNDS=${ROUNDS:-3}
# The cases to run (all by default): world big many first slow search.
CASES=${CASES:-world big many first slow search}
THREADS=8
MANY=1000
PROBES=50
WORLD=/plat/avatar.wrl
BIG=/bench-1mb.wrl
SEARCH='/search3d.cgi?action=vrml&stoplimit=40&q=garden'
OURS_PORT=${BENCH_PORT:-17581}
NGINX_PORT=$((OURS_PORT + 1))

need=()
command -v wrk >/dev/null || need+=(wrk)
[ -x /usr/sbin/nginx ] || need+=(nginx-light)
if [ ${#need[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing: ${need[*]}; run as root: apt-get install -y ${need[*]}" >&2
        exit 1
    fi
    # Keep the package from starting nginx as a system service: it runs here
    # as a plain process only.
    NO_SERVICES=""
    if [ ! -e /usr/sbin/policy-rc.d ]; then
        printf '#!/bin/sh\nexit 101\n' > /usr/sbin/policy-rc.d
        chmod +x /usr/sbin/policy-rc.d
        NO_SERVICES=1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null
    if [ -n "$NO_SERVICES" ]; then
        rm -f /usr/sbin/policy-rc.d
    fi
fi
if [ ! -x "$BUILD/out/quorvane-worlds" ] || [ ! -x "$BUILD/out/quorvane-bench-first-byte" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target quorvane-worlds quorvane-bench-first-byte -j "$(nproc)" >/dev/null
fi
FIRST_BYTE="$BUILD/out/quorvane-bench-first-byte"
# A thousand connections and more, on both ends.
ulimit -n "$(ulimit -Hn)"

TMP=$(mktemp -d)
# nginx reads the files as an unprivileged user.
chmod 755 "$TMP"
OURS_PID=""
NGINX_PID=""
cleanup() {
    [ -n "$OURS_PID" ] && kill "$OURS_PID" 2>/dev/null || true
    [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$TMP"
}
trap cleanup EXIT

# Both serve a copy of the bundled worlds with a 1 MB world beside them.
ROOT="$TMP/root"
cp -r worlds "$ROOT"
head -c 1048576 /dev/urandom > "$ROOT$BIG"

# nginx as a plain process with its own prefix; it logs every request too.
mkdir -p "$TMP/nginx/logs"
cat > "$TMP/nginx/nginx.conf" <<CONF
worker_processes auto;
worker_rlimit_nofile 16384;
daemon off;
pid $TMP/nginx/nginx.pid;
error_log $TMP/nginx/logs/error.log;
events { worker_connections 4096; }
http {
    types { model/vrml wrl; image/jpeg jpg; }
    default_type application/octet-stream;
    access_log $TMP/nginx/logs/access.log;
    sendfile on;
    tcp_nodelay on;
    keepalive_requests 1000;
    server {
        listen 127.0.0.1:$NGINX_PORT backlog=1024;
        root $ROOT;
        autoindex off;
    }
}
CONF
/usr/sbin/nginx -p "$TMP/nginx" -c "$TMP/nginx/nginx.conf" &
NGINX_PID=$!
"$BUILD/out/quorvane-worlds" --root "$ROOT" --address 127.0.0.1 --port "$OURS_PORT" 2>"$TMP/access.log" &
OURS_PID=$!

wait_for() { # port
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        sleep 0.1
    done
    echo "nothing answers on port $1" >&2
    exit 1
}
wait_for "$OURS_PORT"
wait_for "$NGINX_PORT"

port_of() { # ours|nginx
    [ "$1" = ours ] && echo "$OURS_PORT" || echo "$NGINX_PORT"
}

# Each prints "RESULT key=value ..." on one line.
wrk_case() { # server connections path
    wrk -t"$THREADS" -c"$2" -d"${SECONDS_EACH}s" -s bench/wrk-report.lua \
        "http://127.0.0.1:$(port_of "$1")$3" | grep '^RESULT'
}
first_byte_case() { # server
    "$FIRST_BYTE" busy "$(port_of "$1")" "$WORLD" "$MANY" "$SECONDS_EACH" | grep '^RESULT'
}
slow_case() { # server
    "$FIRST_BYTE" slow "$(port_of "$1")" "$WORLD" "$MANY" "$PROBES" | grep '^RESULT'
}

run_case() { # case server
    case $1 in
        world) wrk_case "$2" 64 "$WORLD" ;;
        big) wrk_case "$2" 64 "$BIG" ;;
        many) wrk_case "$2" "$MANY" "$WORLD" ;;
        first) first_byte_case "$2" ;;
        slow) slow_case "$2" ;;
    esac
}

# One line a case, server and round: "case server round key=value ...".
measure() {
    for round in $(seq "$ROUNDS"); do
        for c in $CASES; do
            if [ "$c" = search ]; then
                echo "search ours $round $(wrk_case ours 64 "$SEARCH")"
                continue
            fi
            for server in ours nginx; do
                echo "$c $server $round $(run_case "$c" "$server")"
            done
        done
    done
}

echo "world server vs nginx on $(nproc) cores: $ROUNDS rounds A B A B, ${SECONDS_EACH}s a wrk run ($THREADS wrk threads)"
echo "  world $WORLD, 1 MB file $BIG; times in ms; ratio = world server / nginx, median of the rounds"
measure > "$TMP/results.txt"
awk -f bench/server/report.awk -v rounds="$ROUNDS" -v many="$MANY" "$TMP/results.txt"
