// The hits as a SARIF 2.1.0 log, for code-scanning services and viewers.
#include "output_formats.h"

#include "json_text.h"
#include "text_codec.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <vector>

namespace cli {

namespace {

using nlohmann::ordered_json;
using namespace std::string_view_literals;

std::string utf8(std::u16string_view text) { return text::toUtf8(text); }

// A file path as a URI reference: relative paths stay relative (to the
// folder the scan ran in), absolute ones become file URIs.
std::string uriOf(std::u16string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string bytes = utf8(path);
    std::string uri = bytes.starts_with('/') ? "file://" : "";
    for (unsigned char c : bytes) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri;
}

ordered_json rules(const ScanResult& result) {
    ordered_json list = ordered_json::array();
    for (const auto& marker : result.markers) {
        const std::string word = utf8(marker);
        list.push_back({{"id", word},
                        {"shortDescription", {{"text", "ToDo-Kommentar mit dem Suchwort \"" + word + "\"."}}},
                        {"fullDescription",
                         {{"text", "Ein Kommentar im VBA-Code, der mit \"" + word +
                                       "\" eine offene Aufgabe markiert."}}},
                        {"defaultConfiguration", {{"level", "note"}}}});
    }
    return list;
}

// A JSON string as the log's skeleton is dumped: the escapes of JSON,
// a lone surrogate as U+FFFD. The pieces are written as one string.
void appendString(std::string& out, std::initializer_list<std::u16string_view> pieces) {
    static const text::Utf8Escapes kEscapes = jsonEscapes(false);
    out += '"';
    for (const std::u16string_view piece : pieces) text::appendUtf8Escaped(out, piece, kEscapes);
    out += '"';
}

// The results, written straight as the skeleton's dump would lay them out
// at their depth in the log, instead of through a tree per result.
class ResultWriter {
public:
    explicit ResultWriter(const ScanResult& result)
        : result_(result),
          uris_(result, [](std::string& out, std::u16string_view path) { out += uriOf(path); }),
          ruleIds_(result, [](std::string& out, std::u16string_view marker) { appendString(out, {marker}); }) {}

    void write(std::string& out, const results::ResultRow& row) {
        const HitLocation& location = result_.locationOf(row);
        const SourceFile& source = result_.sourceOf(location);
        const std::u16string& module = row.cells[results::SpalteModul];
        out += R"({
          "ruleId": )"sv;
        out += ruleIds_.marker(location.marker);
        out += R"(,
          "ruleIndex": )"sv;
        appendDecimal(out, location.marker);
        out += R"(,
          "level": "note",
          "message": {
            "text": )"sv;
        appendString(out, {row.cells[results::SpalteToDo]});
        out += R"(
          },
          "locations": [
            {
              )"sv;
        if (source.document) {
            // A document has no file lines: its hits are placed by module and editor line.
            out += R"("message": {
                "text": )"sv;
            appendString(out, {source.path, u", Modul ", module, u", Zeile ", row.cells[results::SpalteZeile]});
            out += R"(
              },
              )"sv;
        } else {
            out += R"("physicalLocation": {
                "artifactLocation": {
                  "uri": ")"sv;
            out += uris_.path(location.source);
            out += R"("
                },
                "region": {
                  "startLine": )"sv;
            appendDecimal(out, location.fileLine);
            out += R"(,
                  "startColumn": )"sv;
            appendDecimal(out, location.column);
            out += R"(
                }
              },
              )"sv;
        }
        out += R"("logicalLocations": [
                {
                  "name": )"sv;
        if (location.declarations) {
            appendString(out, {module});
            out += R"(,
                  "kind": "module")"sv;
        } else {
            const std::u16string& procedure = row.cells[results::SpalteProzedur];
            appendString(out, {procedure});
            out += R"(,
                  "fullyQualifiedName": )"sv;
            appendString(out, {module, u".", procedure});
            out += R"(,
                  "kind": "function")"sv;
        }
        out += R"(
                }
              ]
            }
          ]
        })"sv;
    }

private:
    using Append = void (*)(std::string&, std::u16string_view);
    const ScanResult& result_;
    ResultTexts<Append> uris_;     // of the paths
    ResultTexts<Append> ruleIds_;  // of the markers
};

std::string dump(const ordered_json& value) { return value.dump(2, ' ', false, ordered_json::error_handler_t::replace); }

}  // namespace

// The log is dumped without its results, which are then written one by
// one into their place.
void asSarif(const ScanResult& result, HitsOutput& output) {
    const ordered_json log{
        {"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
        {"version", "2.1.0"},
        {"runs", ordered_json::array({{{"tool",
                                        {{"driver",
                                          {{"name", "KX VBA-Zettelwart"},
                                           {"version", ZW_VERSION},
                                           {"informationUri", ZW_INFORMATION_URI},
                                           {"rules", rules(result)}}}}},
                                       {"columnKind", "utf16CodeUnits"},
                                       {"results", ordered_json::array()}}})}};
    const std::string skeleton = dump(log);
    std::string& out = output.text;
    if (result.list.empty()) {
        out += skeleton;
        out += '\n';
        return;
    }
    constexpr std::string_view kEmpty = "\"results\": []";
    const std::size_t at = skeleton.rfind(kEmpty);
    out += std::string_view(skeleton).substr(0, at);
    out += "\"results\": [";
    ResultWriter writer(result);
    bool first = true;
    for (const auto& row : result.rowsWithLocations()) {
        out += first ? "\n        " : ",\n        ";
        first = false;
        writer.write(out, row);
        output.rowWritten();
    }
    out += "\n      ]";
    out += std::string_view(skeleton).substr(at + kEmpty.size());
    out += '\n';
}

}  // namespace cli
