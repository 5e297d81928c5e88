#include "baseline.h"

#include "regular_file.h"
#include "replacement_file.h"
#include "text_codec.h"
#include "vb_error.h"

#include <nlohmann/json.hpp>

#include <cerrno>

namespace cli {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

constexpr const char* kFormat = "kx-vba-zettelwart-baseline";
constexpr int kVersion = 1;

[[noreturn]] void fail(const fs::path& file, const std::string& reason) {
    throw BaselineError{file.string() + ": " + reason};
}

[[noreturn]] void damaged(const fs::path& file, const std::string& detail) {
    fail(file, "keine gültige Baseline (" + detail + ")");
}

// Returns bytes only for a regular file. The other cases end in fail, which does not return, so
// they need no break.
std::string readAll(const fs::path& file) {
    platform::RegularFileContent content = platform::readRegularFile(file);
    switch (content.kind) {
    case platform::RegularFileContent::Kind::Missing: fail(file, "Baseline nicht gefunden");
    case platform::RegularFileContent::Kind::NotRegular: fail(file, "Baseline ist keine Datei");
    case platform::RegularFileContent::Kind::Unreadable:
        fail(file, content.error == EACCES ? "Zugriff verweigert" : "Baseline kann nicht gelesen werden");
    case platform::RegularFileContent::Kind::Regular: break;
    }
    // Moved explicitly, because a member of a local object would otherwise be copied on return.
    return std::move(content.bytes);
}

// The reference points into the parsed document and is valid only as long as that lives. index
// counts from 0 but the message from 1, so index 0 is reported as "Eintrag 1".
const std::string& stringField(const fs::path& file, const ordered_json& entry, const char* key, std::size_t index) {
    const auto at = entry.find(key);
    if (at == entry.end() || !at->is_string()) {
        damaged(file, "Eintrag " + std::to_string(index + 1) + ": \"" + key + "\" fehlt oder ist kein Text");
    }
    return at->get_ref<const std::string&>();
}

}  // namespace

Baseline Baseline::read(const fs::path& file) {
    const std::string bytes = readAll(file);
    ordered_json document;
    try {
        document = ordered_json::parse(bytes);
    } catch (const ordered_json::parse_error& e) {
        damaged(file, "kein JSON, Fehler bei Byte " + std::to_string(e.byte));
    }
    if (!document.is_object() || document.value("format", "") != kFormat) damaged(file, "unbekanntes Format");
    // A missing version reads as 0 and is refused like any other number than 1.
    if (document.value("version", 0) != kVersion) damaged(file, "unbekannte Version");
    const auto todos = document.find("todos");
    if (todos == document.end() || !todos->is_array()) damaged(file, "\"todos\" fehlt");
    Baseline baseline;
    for (std::size_t i = 0; i < todos->size(); ++i) {
        const ordered_json& entry = (*todos)[i];
        if (!entry.is_object()) damaged(file, "Eintrag " + std::to_string(i + 1) + " ist kein Objekt");
        Key key{stringField(file, entry, "modul", i), stringField(file, entry, "marker", i),
                stringField(file, entry, "todo", i)};
        const auto count = entry.find("anzahl");
        // The type is tested before the value is fetched. A count written as 2.0 is refused too,
        // since the parser stores it as a floating-point number.
        if (count == entry.end() || !count->is_number_integer() || count->get<std::int64_t>() < 1) {
            damaged(file, "Eintrag " + std::to_string(i + 1) + ": \"anzahl\" ist keine Zahl ab 1");
        }
        // Repeated entries add up: the same key with 2 and then 3 gives 5.
        baseline.counts_[std::move(key)] += count->get<std::int64_t>();
    }
    return baseline;
}

void Baseline::write(const fs::path& file) const {
    ordered_json todos = ordered_json::array();
    for (const auto& [key, count] : counts_) {
        todos.push_back({{"modul", std::get<0>(key)},
                         {"marker", std::get<1>(key)},
                         {"todo", std::get<2>(key)},
                         {"anzahl", count}});
    }
    const ordered_json document{{"format", kFormat}, {"version", kVersion}, {"todos", std::move(todos)}};
    // Invalid UTF-8 is replaced by a substitute character where dump would otherwise throw.
    // Umlauts are written as they are, not as escapes.
    const std::string bytes = document.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";

    // Written beside the target and renamed over it, so a failed write keeps the old file.
    try {
        // Links are followed first, so the rename replaces the file behind a link and not the link
        // itself.
        platform::ReplacementFile out(platform::followLinks(file));
        out.write(bytes);
        out.commit();
    } catch (const vb::Error& e) {
        fail(file, "Baseline kann nicht geschrieben werden (" + text::toUtf8(e.description()) + ")");
    }
}

void Baseline::add(const std::u16string& module, const std::u16string& marker, const std::u16string& todo) {
    // A key not seen before starts at 0, so its first add gives 1.
    ++counts_[Key{text::toUtf8(module), text::toUtf8(marker), text::toUtf8(todo)}];
}

// With a count of 2 the first two calls return true and the third false. The used-up key stays in
// the map at 0, which is why 0 is tested as well as absence.
bool Baseline::take(const std::u16string& module, const std::u16string& marker, const std::u16string& todo) {
    const auto at = counts_.find(Key{text::toUtf8(module), text::toUtf8(marker), text::toUtf8(todo)});
    if (at == counts_.end() || at->second == 0) return false;
    --at->second;
    return true;
}

}  // namespace cli
