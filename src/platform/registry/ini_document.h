#pragma once
// The registry file as its lines. Entries are addressed by their full
// path ("<section>/<key>", a key in [General] or before the first section
// by the key alone); every other line, comments and lines that mean
// nothing here included, is kept byte for byte, and a change touches only
// the line of the entry it changes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ini {

class Document {
public:
    explicit Document(std::string_view bytes);

    std::string bytes() const;

    // The last entry with that path wins, as in the earlier store.
    std::optional<std::u16string> value(std::u16string_view path) const;
    // Changes the value of the path's last entry; a new path becomes a line
    // at the end of the section named by its first component.
    void setValue(std::u16string_view path, std::u16string_view value);
    // Removes the entries of the group and of everything below it.
    void removeGroup(std::u16string_view group);
    // The names of the groups directly below `group`, sorted, each once.
    std::vector<std::u16string> childGroups(std::u16string_view group) const;

private:
    struct Line {
        std::string content;
        std::string terminator;
    };
    struct Entry {
        std::size_t line;
        std::u16string path;
        std::size_t valueStart;
    };
    struct Section {
        std::u16string name;
        std::size_t header;  // index of the header line; npos for the lines before the first header
        std::size_t end;     // one past the section's last entry (or its header)
    };

    void parse();
    void insertLine(std::size_t at, std::string content);

    std::vector<Line> lines_;
    std::vector<Entry> entries_;
    std::vector<Section> sections_;
    std::string newline_ = "\n";
};

}  // namespace platform::ini
