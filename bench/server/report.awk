# The world server's benchmark table from lines "case server round RESULT
# key=value ...": medians over the rounds, ratios (world server / nginx) as
# the median of the round-by-round ratios, each figure beside its goal.
{
    for (i = 5; i <= NF; i++) {
        split($i, kv, "=")
        v[$1, $2, $3, kv[1]] = kv[2]
    }
    ran[$1] = 1
}

function median(list, n,    i, j, t) {
    for (i = 2; i <= n; i++) {
        t = list[i]
        for (j = i - 1; j >= 1 && list[j] > t; j--) list[j + 1] = list[j]
        list[j + 1] = t
    }
    return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
}

function med(c, s, key, scale,    r, list) {
    for (r = 1; r <= rounds; r++) list[r] = v[c, s, r, key] / scale
    return median(list, rounds)
}

function ratio(c, key,    r, list) {
    for (r = 1; r <= rounds; r++) {
        list[r] = v[c, "nginx", r, key] > 0 ? v[c, "ours", r, key] / v[c, "nginx", r, key] : 0
    }
    return median(list, rounds)
}

function verdict(ok) { if (!ok) missed++; return ok ? "met" : "MISSED" }

function row(label, ours, nginx, rat, goal, ok) {
    printf "%-44s %11.3f %11s %7s  %-22s %s\n", label, ours,
        nginx == "" ? "-" : sprintf("%.3f", nginx),
        rat == "" ? "" : sprintf("%.2fx", rat), goal, ok == "" ? "" : verdict(ok)
}

function throughput(c, label,    q, p) {
    q = ratio(c, "rps")
    p = ratio(c, "p99")
    row(label " requests/s", med(c, "ours", "rps", 1), med(c, "nginx", "rps", 1), q,
        ">= 0.5x nginx", q >= 0.5)
    row(label " p99 ms", med(c, "ours", "p99", 1000), med(c, "nginx", "p99", 1000), p,
        "<= 1.5x nginx", p <= 1.5)
    row(label " errors", med(c, "ours", "errors", 1) + med(c, "ours", "non2xx", 1) + med(c, "ours", "timeouts", 1),
        med(c, "nginx", "errors", 1) + med(c, "nginx", "non2xx", 1) + med(c, "nginx", "timeouts", 1), "",
        "0", med(c, "ours", "errors", 1) + med(c, "ours", "non2xx", 1) + med(c, "ours", "timeouts", 1) == 0)
}

END {
    printf "%-44s %11s %11s %7s  %-22s %s\n", "figure", "world srv", "nginx", "ratio", "goal", ""
    if ("world" in ran) throughput("world", "small world, 64 conns:")
    if ("big" in ran) throughput("big", "1 MB file, 64 conns:")
    if ("many" in ran) wrkMany()
    if ("first" in ran) firstBytes()
    if ("slow" in ran) beside()
    if ("search" in ran) row("search, 64 conns: requests/s", med("search", "ours", "rps", 1), "", "", "", "")
    printf "%s\n", missed ? missed " goal(s) missed" : "every goal met"
    exit missed ? 1 : 0
}

function wrkMany() {
    row(many " conns (wrk): timeouts", med("many", "ours", "timeouts", 1),
        med("many", "nginx", "timeouts", 1), "", "0", med("many", "ours", "timeouts", 1) == 0)
    row(many " conns (wrk): errors", med("many", "ours", "errors", 1) + med("many", "ours", "non2xx", 1),
        med("many", "nginx", "errors", 1) + med("many", "nginx", "non2xx", 1), "", "0",
        med("many", "ours", "errors", 1) + med("many", "ours", "non2xx", 1) == 0)
    row(many " conns (wrk): requests/s", med("many", "ours", "rps", 1), med("many", "nginx", "rps", 1),
        ratio("many", "rps"), "", "")
    row(many " conns (wrk): p99 ms", med("many", "ours", "p99", 1000), med("many", "nginx", "p99", 1000),
        ratio("many", "p99"), "", "")
}

function firstBytes() {
    row(many " conns: connections answered", med("first", "ours", "answered", 1),
        med("first", "nginx", "answered", 1), "", "all " many, med("first", "ours", "answered", 1) == many)
    row(many " conns: first byte p50 ms", med("first", "ours", "first_p50", 1000),
        med("first", "nginx", "first_p50", 1000), ratio("first", "first_p50"), "", "")
    row(many " conns: first byte p99 ms", med("first", "ours", "first_p99", 1000),
        med("first", "nginx", "first_p99", 1000), ratio("first", "first_p99"), "", "")
    row(many " conns: first byte max ms", med("first", "ours", "first_max", 1000),
        med("first", "nginx", "first_max", 1000), ratio("first", "first_max"), "<= 500 ms",
        med("first", "ours", "first_max", 1000) <= 500)
}

function beside() {
    row("GET beside " many " slow clients: p50 ms", med("slow", "ours", "answer_p50", 1000),
        med("slow", "nginx", "answer_p50", 1000), ratio("slow", "answer_p50"), "", "")
    row("GET beside " many " slow clients: max ms", med("slow", "ours", "answer_max", 1000),
        med("slow", "nginx", "answer_max", 1000), ratio("slow", "answer_max"), "<= 100 ms",
        med("slow", "ours", "answer_max", 1000) <= 100 && med("slow", "ours", "failed", 1) == 0)
}
