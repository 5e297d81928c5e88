#pragma once
// The command line of `zettelwart`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cli {

enum class OutputFormat { Text, Json, Tsv, Grep, Sarif, Github };

struct ScanOptions {
    std::vector<std::string> projects;
    std::vector<std::u16string> words;  // empty: the stored word
    std::optional<bool> caseSensitive;
    OutputFormat format = OutputFormat::Text;
    std::optional<std::string> outputFile;
    std::int16_t sortColumn = 0;
    bool descending = false;
    bool failOnTodos = false;
    std::vector<std::string> excludes;  // glob patterns for paths inside a project folder
    std::optional<std::string> baseline;
    std::optional<std::string> writeBaseline;
    std::string settingsFile;  // where the stored options live, for messages
    // The process ends with the run: what the run holds is left to the end
    // of the process, which gives all memory back at once.
    bool memoryLeftToExit = false;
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
