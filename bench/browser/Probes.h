#pragma once
// The four measurements, each run inside its own child process.
#include "Probe.h"

namespace bench {

int browserLoadProbe(const ProbeRequest& request);
int engineLoadProbe(const ProbeRequest& request);
int browserFramesProbe(const ProbeRequest& request);
int engineFramesProbe(const ProbeRequest& request);
int browserPingProbe(const ProbeRequest& request);

}  // namespace bench
