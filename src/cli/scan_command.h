#pragma once
// `zettelwart scan`: the add-in's search over projects from disk.

#include "cli_options.h"
#include "platform.h"

#include <iosfwd>

namespace cli {

// Returns the exit code.
int runScan(const ScanOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cli
