#pragma once
// The ToDos of an earlier run, for a ratchet in CI: counted by module,
// marker word and text, not by line, so that moved code stays known.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace cli {

// One German line: why the file is no usable baseline.
struct BaselineError {
    std::string message;
};

class Baseline {
public:
    // Raises BaselineError for a missing, unreadable or damaged file.
    static Baseline read(const std::filesystem::path& file);
    // Replaces the file only once everything is written; raises BaselineError.
    void write(const std::filesystem::path& file) const;

    void add(const std::u16string& module, const std::u16string& marker, const std::u16string& todo);
    // True when the ToDo is known; each known one is used up once.
    bool take(const std::u16string& module, const std::u16string& marker, const std::u16string& todo);

private:
    using Key = std::tuple<std::string, std::string, std::string>;  // UTF-8
    std::map<Key, std::int64_t> counts_;
};

}  // namespace cli
