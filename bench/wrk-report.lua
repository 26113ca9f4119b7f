-- Prints one machine-readable line after a wrk run:
-- requests/s, latency percentiles in microseconds, and error counts.
done = function(summary, latency, requests)
  local seconds = summary.duration / 1e6
  local e = summary.errors
  io.write(string.format(
    "RESULT rps=%.0f p50=%d p90=%d p99=%d max=%d requests=%d non2xx=%d errors=%d timeouts=%d\n",
    summary.requests / seconds,
    latency:percentile(50), latency:percentile(90), latency:percentile(99), latency.max,
    summary.requests, e.status, e.connect + e.read + e.write, e.timeout))
end
