#!/usr/bin/env bash
# Load benchmark of the world server against nginx serving the same folder,
# side by side, on the loopback address only. Usage: tools/bench-server.sh [BUILD]
# (default build/). Installs wrk and nginx from Debian when they are missing.
# Goal: at 64 keep-alive connections the world server answers at least 0.3
# times nginx's requests/s for a small world, with no errors and p99 < 2 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
SECONDS_EACH=${BENCH_SECONDS:-5}
CONNECTIONS=64
THREADS=8
WORLD=/plat/avatar.wrl
SEARCH='/search3d.cgi?action=vrml&stoplimit=40&q=garden'
OURS_PORT=${BENCH_PORT:-17581}
NGINX_PORT=$((OURS_PORT + 1))
ROOT=$(pwd)/worlds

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
if [ ! -x "$BUILD/out/quorvane-worlds" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target quorvane-worlds -j "$(nproc)" >/dev/null
fi

TMP=$(mktemp -d)
OURS_PID=""
NGINX_PID=""
cleanup() {
    [ -n "$OURS_PID" ] && kill "$OURS_PID" 2>/dev/null || true
    [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$TMP"
}
trap cleanup EXIT

# nginx as a plain process with its own prefix; it logs every request too.
mkdir -p "$TMP/nginx/logs"
cat > "$TMP/nginx/nginx.conf" <<CONF
worker_processes auto;
daemon off;
pid $TMP/nginx/nginx.pid;
error_log $TMP/nginx/logs/error.log;
events { worker_connections 1024; }
http {
    types { model/vrml wrl; image/jpeg jpg; }
    default_type application/octet-stream;
    access_log $TMP/nginx/logs/access.log;
    sendfile on;
    tcp_nodelay on;
    keepalive_requests 1000;
    server {
        listen 127.0.0.1:$NGINX_PORT;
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

run() { # label url
    echo "$1 $(wrk -t"$THREADS" -c"$CONNECTIONS" -d"${SECONDS_EACH}s" -s bench/wrk-report.lua "$2" | grep '^RESULT')"
}

echo "world server vs nginx: $CONNECTIONS keep-alive connections, $THREADS wrk threads, ${SECONDS_EACH}s each, $(nproc) cores"
{
    run ours-world "http://127.0.0.1:$OURS_PORT$WORLD"
    run nginx-world "http://127.0.0.1:$NGINX_PORT$WORLD"
    run ours-search "http://127.0.0.1:$OURS_PORT$SEARCH"
} | awk -v world="$WORLD" '
    { for (i = 3; i <= NF; i++) { split($i, kv, "="); v[$1, kv[1]] = kv[2] } }
    function row(label, k) {
        printf "%-30s %12d %9.3f %9.3f %9.3f %9.3f %7d\n", label, v[k, "rps"], v[k, "p50"] / 1000,
            v[k, "p90"] / 1000, v[k, "p99"] / 1000, v[k, "max"] / 1000, v[k, "non2xx"] + v[k, "errors"]
    }
    function verdict(ok) { return ok ? "met" : "MISSED" }
    END {
        printf "%-30s %12s %9s %9s %9s %9s %7s\n", "case", "requests/s", "p50 ms", "p90 ms", "p99 ms", "max ms", "errors"
        row("world server " world, "ours-world")
        row("nginx " world, "nginx-world")
        row("world server search", "ours-search")
        ratio = v["ours-world", "rps"] / v["nginx-world", "rps"]
        errors = v["ours-world", "non2xx"] + v["ours-world", "errors"]
        p99 = v["ours-world", "p99"] / 1000
        printf "goal for the world: >= 0.3 x nginx: %.2f x (%s); no errors: %d (%s); p99 < 2 ms: %.3f ms (%s)\n",
            ratio, verdict(ratio >= 0.3), errors, verdict(errors == 0), p99, verdict(p99 < 2)
    }'
