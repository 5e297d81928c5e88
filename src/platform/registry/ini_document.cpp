/*
 * Edits INI text while keeping the lines it does not touch, comments and blank ones included. The
 * constructor splits the bytes into lines, and parse() lays an index over them: entries with their
 * full path and value offset, and sections with the place where a new key goes. Lookups and
 * changes work through that index, which holds line numbers, so whatever adds or removes lines
 * must parse again afterwards. Paths read "section/key"; keys of the general section have no
 * prefix.
 */
#include "ini_document.h"

#include "ini_text.h"
#include "text_codec.h"

#include <algorithm>

namespace platform::ini {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "[General]" in any case stands for the unnamed section, so a section really called "General" is
// written "[%General]" and loses its "%" here. sectionHeader is the reverse.
std::u16string sectionName(std::string_view header) {
    if (equalsIgnoringCase(header, "general")) return {};
    if (equalsIgnoringCase(header, "%general")) return text::fromUtf8(header.substr(1));
    return decodeKey(header);
}

std::string sectionHeader(std::u16string_view name) {
    std::string header = encodeKey(name);
    if (header.empty()) header = "General";
    else if (equalsIgnoringCase(header, "general")) header = "%General";
    return '[' + header + ']';
}

// The character after the prefix must be a slash: "a/b" lies in group "a", "ab/c" does not.
bool isInGroup(std::u16string_view path, std::u16string_view group) {
    return path.starts_with(group) && (path.size() == group.size() || path[group.size()] == u'/');
}

}  // namespace

Document::Document(std::string_view bytes) {
    bool newlineSeen = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find('\n', pos);
        Line line;
        if (end == std::string_view::npos) {
            // A last line without a newline keeps an empty terminator, so bytes() does not add
            // one.
            line.content = bytes.substr(pos);
            pos = bytes.size();
        } else {
            line.content = bytes.substr(pos, end - pos);
            const bool crlf = line.content.ends_with('\r');
            if (crlf) line.content.pop_back();
            line.terminator = crlf ? std::string_view("\r\n") : std::string_view("\n");
            // The first line ending found becomes the one for inserted lines, so added lines
            // follow the file's style.
            if (!newlineSeen) newline_ = line.terminator;
            newlineSeen = true;
            pos = end + 1;
        }
        lines_.push_back(std::move(line));
    }
    parse();
}

void Document::parse() {
    entries_.clear();
    // Keys ahead of the first header belong to this unnamed section. It has no header line, and
    // its insertion point starts at the top of the file.
    sections_.assign(1, Section{u"", std::string::npos, 0});
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view content = lines_[i].content;
        if (i == 0 && content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());
        const std::size_t start = content.find_first_not_of(" \t");
        if (start == std::string_view::npos || content[start] == ';') continue;
        if (content[start] == '[') {
            const std::size_t close = content.find(']', start);
            const std::string_view header =
                content.substr(start + 1, close == std::string_view::npos ? std::string_view::npos : close - start - 1);
            // The insertion point starts right below the header and moves behind each key found,
            // so new keys land before any trailing blank lines or comments.
            sections_.push_back(Section{sectionName(trimmed(header)), i, i + 1});
            continue;
        }
        const std::size_t equals = content.find('=', start);
        if (equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(content.substr(start, equals - start));
        if (key.empty()) continue;
        std::u16string path = sections_.back().name;
        if (!path.empty()) path += u'/';
        path += decodeKey(key);
        // The offset must count from the start of the stored line, mark included. For a first line
        // of the 3-byte mark and "a=1", equals is 1 and skipped 3, so the value starts at 5.
        const std::size_t skipped = lines_[i].content.size() - content.size();
        entries_.push_back(Entry{i, std::move(path), skipped + equals + 1});
        sections_.back().end = i + 1;
    }
}

std::string Document::bytes() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.content;
        out += line.terminator;
    }
    return out;
}

std::optional<std::u16string> Document::value(std::u16string_view path) const {
    // Searched from the end, so the last of several equal keys wins; setValue searches the same
    // way and therefore changes the one that is read.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (entry->path == path) return decodeValue(std::string_view(lines_[entry->line].content).substr(entry->valueStart));
    }
    return std::nullopt;
}

void Document::setValue(std::u16string_view path, std::u16string_view value) {
    const std::string encoded = encodeValue(value);
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (entry->path != path) continue;
        std::string& content = lines_[entry->line].content;
        // Only the text behind "=" is replaced. The line count stays the same, so the index
        // remains valid without a new parse.
        content.erase(entry->valueStart);
        content += encoded;
        return;
    }
    // Only the first slash separates the section: "a/b/c" becomes key "b/c" in section "a". A path
    // without a slash goes to the unnamed section, which parse() always provides.
    const std::size_t slash = path.find(u'/');
    const std::u16string_view section = slash == std::u16string_view::npos ? u"" : path.substr(0, slash);
    const std::u16string_view key = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    std::string line = encodeKey(key) + '=' + encoded;
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
        if (it->name == section) {
            insertLine(it->end, std::move(line));
            return;
        }
    }
    // Sets the new section off with a blank line, unless the file is empty or already ends in one.
    if (!lines_.empty() && !trimmed(lines_.back().content).empty()) insertLine(lines_.size(), "");
    insertLine(lines_.size(), sectionHeader(section));
    insertLine(lines_.size(), std::move(line));
}

void Document::insertLine(std::size_t at, std::string content) {
    // An unterminated last line would otherwise run together with the inserted one.
    if (at > 0 && lines_[at - 1].terminator.empty()) lines_[at - 1].terminator = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(content), newline_});
    parse();
}

void Document::removeGroup(std::u16string_view group) {
    // Entries are in line order, so going backwards leaves the line numbers still to be visited
    // unshifted. Section headers and comments stay.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (isInGroup(entry->path, group)) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(entry->line));
    }
    parse();
}

std::vector<std::u16string> Document::childGroups(std::u16string_view group) const {
    std::vector<std::u16string> names;
    for (const Entry& entry : entries_) {
        std::u16string_view rest = entry.path;
        if (!group.empty()) {
            if (!isInGroup(rest, group) || rest.size() == group.size()) continue;
            rest.remove_prefix(group.size() + 1);
        }
        const std::size_t slash = rest.find(u'/');
        // For group "a", the path "a/b/c" yields "b", while "a/b" is a key directly in the group
        // and yields nothing.
        if (slash != std::u16string_view::npos) names.emplace_back(rest.substr(0, slash));
    }
    // std::unique drops only neighbouring duplicates, so the names must be sorted first.
    std::ranges::sort(names);
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace platform::ini
