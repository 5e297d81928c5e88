#pragma once
// `zettelwart scan`: the add-in's search over projects from disk.

#include "cli_options.h"
#include "platform.h"

#include <functional>
#include <iosfwd>

namespace cli {

// Returns the exit code. `reportsShown` tells how many error reports the
// platform has shown; any during the run makes the result incomplete.
int runScan(const ScanOptions& options, std::ostream& out, std::ostream& err,
            const std::function<int()>& reportsShown);

}  // namespace cli
