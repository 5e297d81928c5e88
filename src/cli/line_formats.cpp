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

namespace {

void appendGrepRow(std::string& out, const results::ResultRow& row, const HitLocation& location, bool document,
                   std::string_view path, std::string_view /*marker*/) {
    out += path;
    out += ':';
    if (document) {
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

void appendGithubProperty(std::string& out, std::u16string_view text) { appendGithubField(out, text, true); }

void appendGithubRow(std::string& out, const results::ResultRow& row, const HitLocation& location, bool document,
                     std::string_view path, std::string_view marker) {
    out += "::notice file=";
    out += path;
    if (!document) {
        out += ",line=";
        appendDecimal(out, location.fileLine);
        out += ",col=";
        appendDecimal(out, location.column);
    }
    out += ",title=";
    out += marker;
    out += "::";
    if (document) {
        appendGithubField(out, row.cells[results::SpalteModul], false);
        out += ':';
        text::appendUtf8(out, row.cells[results::SpalteZeile]);
        out += ": ";
    }
    appendGithubField(out, row.cells[results::SpalteToDo], false);
    out += '\n';
}

}  // namespace

const RowFormat kGrepRows{appendGrepField, appendGrepRow};
const RowFormat kGithubRows{appendGithubProperty, appendGithubRow};

}  // namespace cli
