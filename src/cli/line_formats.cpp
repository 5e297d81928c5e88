// One line per hit: the form compilers print, and GitHub's workflow commands.
#include "output_formats.h"

#include "text_codec.h"

namespace cli {

namespace {

// Line breaks in a path or a text would split the hit's line.
std::string grepField(std::u16string_view field) {
    std::string out;
    for (char c : text::toUtf8(field)) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// The escaping of GitHub's workflow commands: a message keeps `:` and `,`,
// a property value (file, title) does not.
std::string githubField(std::u16string_view field, bool property) {
    std::string out;
    for (char c : text::toUtf8(field)) {
        switch (c) {
        case '%': out += "%25"; break;
        case '\r': out += "%0D"; break;
        case '\n': out += "%0A"; break;
        case ':': out += property ? "%3A" : ":"; break;
        case ',': out += property ? "%2C" : ","; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string asGrepLines(const ScanResult& result) {
    std::string out;
    for (const auto& row : result.list.rows()) {
        const HitLocation& location = result.locationOf(row);
        const SourceFile& source = result.sourceOf(location);
        out += grepField(source.path);
        out += ':';
        if (source.document) {
            out += grepField(row.cells[results::SpalteModul]);
            out += ':';
            out += text::toUtf8(row.cells[results::SpalteZeile]);
        } else {
            out += std::to_string(location.fileLine);
            out += ':';
            out += std::to_string(location.column);
        }
        out += ": ";
        out += grepField(row.cells[results::SpalteToDo]);
        out += '\n';
    }
    return out;
}

std::string asGithubCommands(const ScanResult& result) {
    std::string out;
    for (const auto& row : result.list.rows()) {
        const HitLocation& location = result.locationOf(row);
        const SourceFile& source = result.sourceOf(location);
        out += "::notice file=";
        out += githubField(source.path, true);
        if (!source.document) {
            out += ",line=" + std::to_string(location.fileLine) + ",col=" + std::to_string(location.column);
        }
        out += ",title=";
        out += githubField(result.markers.at(location.marker), true);
        out += "::";
        if (source.document) {
            out += githubField(row.cells[results::SpalteModul], false);
            out += ':';
            out += text::toUtf8(row.cells[results::SpalteZeile]);
            out += ": ";
        }
        out += githubField(row.cells[results::SpalteToDo], false);
        out += '\n';
    }
    return out;
}

}  // namespace cli
