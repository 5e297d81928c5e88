/*
 * Writes the log to a temporary file, runs the external validator on it through the shell and
 * filters its output down to the lines that matter. An empty return value therefore needs both no
 * reported problem and the validator's own message of success.
 */
#include "sarif_validator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

std::string sarifProblems(const std::string& log) {
    namespace fs = std::filesystem;
    const fs::path validator = ZW_SARIF_VALIDATOR;
    // A missing validator is returned as a problem, so the tests fail with a hint instead of
    // passing unchecked.
    if (!fs::exists(validator)) {
        return "SARIF-Validator fehlt (" + validator.string() + "): scripts/install-sarif-validator ausführen";
    }
    static int counter = 0;
    const fs::path file = fs::temp_directory_path() /
                          ("zw-sarif-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".sarif");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the validator reads it.
    std::ofstream(file, std::ios::binary) << log;
    const std::string command = "'" + validator.string() + "' validate --level 'Error;Warning' '" + file.string() + "' 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        const int status = ::pclose(pipe);
        if (status != 0) output += "\nExit-Status " + std::to_string(status);
    }
    fs::remove(file);
    std::string problems;
    std::istringstream lines(output);
    // Matches report lines such as ": error AB12", a severity followed by a rule number, and skips
    // progress messages.
    const std::regex problem(R"(: (error|warning) [A-Z]+\d+)");
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, problem) || line.starts_with("Exit-Status")) problems += line + "\n";
    }
    // Without the success message the validator may have stopped for a reason the pattern does not
    // catch, so its whole output is passed on.
    if (output.find("Analysis completed successfully.") == std::string::npos) problems += output;
    return problems;
}
