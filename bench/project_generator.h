#pragma once
// A synthetic VBA project as the editor exports it, for the scanner
// benchmarks: .bas, .cls (classes and document modules) and .frm files in
// Windows-1252 with CR LF, with ToDo markers in comments, in string
// literals and in code. The same settings always give the same bytes.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace bench {

struct GeneratorSettings {
    std::int64_t modules = 2000;
    std::int64_t lines = 1000000;   // physical lines over all files, about
    std::int64_t markers = 50000;   // lines holding a marker, over all kinds
    std::uint64_t seed = 1;
};

// Where a marker stands; the first five are comments, which the scan reports.
enum class MarkerKind {
    CommentLine,      // ' ToDo: …
    TrailingComment,  // x = 1 ' ToDo: …
    RemLine,          // Rem ToDo: …
    RemAfterColon,    // x = 1: Rem ToDo: …
    ContinuedComment, // on the line after a comment that ends in " _"
    StringLiteral,    // MsgBox "ToDo: …"
    Identifier,       // ToDoListe = 1 (the word without the colon)
    NotWholeWord,     // label ToDo: and strToDo: in code, ' xToDo: in comments
};
inline constexpr std::size_t kMarkerKinds = 8;
inline constexpr std::array<std::string_view, kMarkerKinds> kMarkerKindNames{
    "Kommentarzeile", "Kommentar am Zeilenende", "Rem-Zeile", "Rem nach Doppelpunkt",
    "fortgesetzter Kommentar", "Zeichenkette", "Bezeichner im Code", "Sprungmarke/kein ganzes Wort"};

inline bool isReportedKind(MarkerKind kind) { return kind <= MarkerKind::ContinuedComment; }

struct GeneratorReport {
    std::int64_t files = 0;
    std::int64_t standardModules = 0;
    std::int64_t classModules = 0;
    std::int64_t documentModules = 0;
    std::int64_t forms = 0;
    std::int64_t lines = 0;
    std::int64_t bytes = 0;
    std::array<std::int64_t, kMarkerKinds> markers{};
    // Lines holding the search word with its colon (what grep counts).
    std::int64_t linesWithWord = 0;

    std::int64_t reported() const;
    std::int64_t totalMarkers() const;
};

// Writes the files into `folder`, which must be empty or absent.
// Throws std::runtime_error with a German message.
GeneratorReport generateProject(const std::filesystem::path& folder, const GeneratorSettings& settings);

}  // namespace bench
