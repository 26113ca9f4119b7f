#pragma once
// Measures one world: its loads through the browser and the bare engine,
// repeated in fresh processes, and its frames in both.
#include <string>

#include "BenchOptions.h"
#include "Report.h"

namespace bench {

struct FrameSetting {
    bool wanted = true;
    std::string unavailable;  // why frames cannot be drawn here; empty when they can
};

// Why no window can be shown here, or empty when one can.
std::string displayMissing();

WorldResult measureWorld(const BenchWorld& world, const BenchOptions& options, FrameSetting& frames,
                         std::string& renderer);

}  // namespace bench
