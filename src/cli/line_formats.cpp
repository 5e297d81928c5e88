// One line per hit: the form compilers print, and GitHub's workflow commands.
#include "output_formats.h"

#include "text_codec.h"

namespace cli {

namespace {

// Line breaks in a path or a text would split the hit's line.
void appendGrepField(std::string& out, std::u16string_view field) {
    text::appendUtf8Escaped(out, field, [](char c) -> const char* {
        if (c == '\n') return "\\n";
        if (c == '\r') return "\\r";
        return nullptr;
    });
}

// The escaping of GitHub's workflow commands: a message keeps `:` and `,`,
// a property value (file, title) does not.
void appendGithubField(std::string& out, std::u16string_view field, bool property) {
    text::appendUtf8Escaped(out, field, [property](char c) -> const char* {
        switch (c) {
        case '%': return "%25";
        case '\r': return "%0D";
        case '\n': return "%0A";
        case ':': return property ? "%3A" : nullptr;
        case ',': return property ? "%2C" : nullptr;
        default: return nullptr;
        }
    });
}

}  // namespace

std::string asGrepLines(const ScanResult& result) {
    std::string out;
    for (const auto& row : result.list.rows()) {
        const HitLocation& location = result.locationOf(row);
        const SourceFile& source = result.sourceOf(location);
        appendGrepField(out, source.path);
        out += ':';
        if (source.document) {
            appendGrepField(out, row.cells[results::SpalteModul]);
            out += ':';
            text::appendUtf8(out, row.cells[results::SpalteZeile]);
        } else {
            appendDecimal(out, location.fileLine);
            out += ':';
            appendDecimal(out, location.column);
        }
        out += ": ";
        appendGrepField(out, row.cells[results::SpalteToDo]);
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
        appendGithubField(out, source.path, true);
        if (!source.document) {
            out += ",line=";
            appendDecimal(out, location.fileLine);
            out += ",col=";
            appendDecimal(out, location.column);
        }
        out += ",title=";
        appendGithubField(out, result.markers.at(location.marker), true);
        out += "::";
        if (source.document) {
            appendGithubField(out, row.cells[results::SpalteModul], false);
            out += ':';
            text::appendUtf8(out, row.cells[results::SpalteZeile]);
            out += ": ";
        }
        appendGithubField(out, row.cells[results::SpalteToDo], false);
        out += '\n';
    }
    return out;
}

}  // namespace cli
