// The hits as a SARIF 2.1.0 log, for code-scanning services and viewers.
#include "output_formats.h"

#include "text_codec.h"

#include <nlohmann/json.hpp>

namespace cli {

namespace {

using nlohmann::ordered_json;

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

ordered_json resultOf(const ScanResult& result, const results::ResultRow& row) {
    const HitLocation& location = result.locationOf(row);
    const SourceFile& source = result.sourceOf(location);
    const std::string module = utf8(row.cells[results::SpalteModul]);
    ordered_json logical = ordered_json::array();
    if (location.declarations) {
        logical.push_back({{"name", module}, {"kind", "module"}});
    } else {
        const std::string procedure = utf8(row.cells[results::SpalteProzedur]);
        logical.push_back({{"name", procedure}, {"fullyQualifiedName", module + "." + procedure}, {"kind", "function"}});
    }
    ordered_json where = ordered_json::object();
    if (source.document) {
        // A document has no file lines: its hits are placed by module and editor line.
        where["message"] = {{"text", utf8(source.path) + ", Modul " + module + ", Zeile " +
                                         utf8(row.cells[results::SpalteZeile])}};
    } else {
        where["physicalLocation"] = {{"artifactLocation", {{"uri", uriOf(source.path)}}},
                                     {"region", {{"startLine", location.fileLine}, {"startColumn", location.column}}}};
    }
    where["logicalLocations"] = std::move(logical);
    return {{"ruleId", utf8(result.markers.at(location.marker))},
            {"ruleIndex", location.marker},
            {"level", "note"},
            {"message", {{"text", utf8(row.cells[results::SpalteToDo])}}},
            {"locations", ordered_json::array({std::move(where)})}};
}

std::string dump(const ordered_json& value) { return value.dump(2, ' ', false, ordered_json::error_handler_t::replace); }

}  // namespace

// The log is dumped without its results, which are then dumped one by one
// into their place: one result's tree at a time instead of all of them.
std::string asSarif(const ScanResult& result) {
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
    if (result.list.empty()) return skeleton + "\n";
    constexpr std::string_view kEmpty = "\"results\": []";
    constexpr std::string_view kIndent = "        ";  // a result's depth in the log
    const std::size_t at = skeleton.rfind(kEmpty);
    std::string out = skeleton.substr(0, at);
    out += "\"results\": [";
    for (const auto& row : result.list.rows()) {
        out += out.back() == '[' ? "\n" : ",\n";
        out += kIndent;
        for (char c : dump(resultOf(result, row))) {
            out += c;
            if (c == '\n') out += kIndent;
        }
    }
    out += "\n      ]";
    out += std::string_view(skeleton).substr(at + kEmpty.size());
    out += '\n';
    return out;
}

}  // namespace cli
