// One line per hit: the form compilers print, and GitHub's workflow commands.
#include "output_formats.h"

#include "text_codec.h"

namespace cli {

namespace {

// Line breaks in a path or a text would split the hit's line.
void appendGrepField(std::string& out, std::u16string_view field) {
    static const text::Utf8Escapes kEscapes({{'\n', "\\n"}, {'\r', "\\r"}});
    text::appendUtf8Escaped(out, field, kEscapes);
}

// The escaping of GitHub's workflow commands: a message keeps `:` and `,`,
// a property value (file, title) does not.
void appendGithubField(std::string& out, std::u16string_view field, bool property) {
    static const text::Utf8Escapes kMessage({{'%', "%25"}, {'\r', "%0D"}, {'\n', "%0A"}});
    static const text::Utf8Escapes kProperty({{'%', "%25"}, {'\r', "%0D"}, {'\n', "%0A"}, {':', "%3A"}, {',', "%2C"}});
    text::appendUtf8Escaped(out, field, property ? kProperty : kMessage);
}

}  // namespace

void asGrepLines(const ScanResult& result, HitsOutput& output) {
    ResultTexts texts(result, appendGrepField);
    std::string& out = output.text;
    for (const auto& row : result.rowsWithLocations()) {
        const HitLocation& location = result.locationOf(row);
        const SourceFile& source = result.sourceOf(location);
        out += texts.path(location.source);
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
        output.rowWritten();
    }
}

void asGithubCommands(const ScanResult& result, HitsOutput& output) {
    ResultTexts texts(result, [](std::string& out, std::u16string_view text) { appendGithubField(out, text, true); });
    std::string& out = output.text;
    for (const auto& row : result.rowsWithLocations()) {
        const HitLocation& location = result.locationOf(row);
        const SourceFile& source = result.sourceOf(location);
        out += "::notice file=";
        out += texts.path(location.source);
        if (!source.document) {
            out += ",line=";
            appendDecimal(out, location.fileLine);
            out += ",col=";
            appendDecimal(out, location.column);
        }
        out += ",title=";
        out += texts.marker(location.marker);
        out += "::";
        if (source.document) {
            appendGithubField(out, row.cells[results::SpalteModul], false);
            out += ':';
            text::appendUtf8(out, row.cells[results::SpalteZeile]);
            out += ": ";
        }
        appendGithubField(out, row.cells[results::SpalteToDo], false);
        out += '\n';
        output.rowWritten();
    }
}

}  // namespace cli
