#pragma once
// The command line of `zettelwart`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cli {

enum class OutputFormat { Text, Json, Tsv };

struct ScanOptions {
    std::vector<std::string> projects;
    std::optional<std::u16string> word;
    std::optional<bool> caseSensitive;
    OutputFormat format = OutputFormat::Text;
    std::optional<std::string> outputFile;
    std::int16_t sortColumn = 0;
    bool descending = false;
    bool failOnTodos = false;
};

struct Command {
    enum class Kind { Scan, Help, Version } kind = Kind::Help;
    ScanOptions scan;
};

// Throws UsageError with a German one-line message.
Command parseCommandLine(const std::vector<std::string>& arguments);

struct UsageError {
    std::string message;
};

extern const char* const kHelpText;

}  // namespace cli
