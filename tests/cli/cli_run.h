#pragma once
// Runs the `zettelwart` program with arguments and collects what it printed.
// The window benchmark uses runProgram too.

#include <string>
#include <vector>

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

CliResult runCli(const std::vector<std::string>& arguments);

// Runs `words` (the program first) with standard output and error going to
// the two files; returns its exit code (128 + signal when killed).
int runProgram(std::vector<std::string> words, const std::string& outPath, const std::string& errPath);
