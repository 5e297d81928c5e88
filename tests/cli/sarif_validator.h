#pragma once
// The SARIF multitool's `validate` over a log the tests wrote: schema
// errors and the warnings of its own rules, one line each; empty when clean.

#include <string>

std::string sarifProblems(const std::string& log);
