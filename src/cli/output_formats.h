#pragma once
// The rows as the terminal gets them, in UTF-8: the export layout, JSON,
// TSV, compiler-style lines, SARIF or GitHub workflow commands.

#include "cli_options.h"
#include "scan_result.h"

#include <cstdint>
#include <string>

namespace cli {

std::string formatHits(const ScanResult& result, OutputFormat format);

// The number's decimal digits (and sign) onto the end of `out`.
void appendDecimal(std::string& out, std::int64_t value);

// One line per hit for editors and CI (line_formats.cpp).
std::string asGrepLines(const ScanResult& result);
std::string asGithubCommands(const ScanResult& result);
// A SARIF 2.1.0 log (sarif_format.cpp).
std::string asSarif(const ScanResult& result);

}  // namespace cli
