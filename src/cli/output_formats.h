#pragma once
// The rows as the terminal gets them: the export layout, JSON or TSV, in UTF-8.

#include "cli_options.h"
#include "result_list.h"

#include <string>

namespace cli {

std::string formatRows(const results::ResultList& list, OutputFormat format);

}  // namespace cli
