#pragma once
// Runs the `zettelwart` program with arguments and collects what it printed.

#include <string>
#include <vector>

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

CliResult runCli(const std::vector<std::string>& arguments);
