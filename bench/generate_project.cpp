// zw_generate_project OUT_DIR [--modules N] [--lines N] [--markers N] [--seed N]
#include "project_generator.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace {

// The defaults named here repeat the initial values of GeneratorSettings by hand, so both have to
// change together. Asking for help prints this to stdout with exit code 0; after a wrong call it
// goes to stderr.
constexpr const char* kUsage =
    "Aufruf: zw_generate_project AUSGABEORDNER [--modules N] [--lines N] [--markers N] [--seed N]\n"
    "Schreibt ein VBA-Projekt aus exportierten Moduldateien (.bas, .cls, .frm;\n"
    "Windows-1252, CR LF). Standard: 2000 Module, 1000000 Zeilen, 50000 Marker, Seed 1.\n";

// Takes the whole text or nothing: from_chars stops at the first foreign character, so "12x" fails
// the end test, and a number too large for 64 bits comes back with an error code. A leading minus
// parses, which is why main tests for negative values as well.
bool parseNumber(std::string_view text, std::int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    bench::GeneratorSettings settings;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--modules" || a == "--lines" || a == "--markers" || a == "--seed") {
            std::int64_t value = 0;
            // The bounds test has to come first; it keeps argv[i + 1] from being parsed when the
            // option is the last argument.
            if (i + 1 >= argc || !parseNumber(argv[i + 1], value) || value < 0) {
                std::fprintf(stderr, "zw_generate_project: %s erwartet eine Zahl\n", argv[i]);
                return 2;
            }
            ++i;
            if (a == "--modules") settings.modules = value;
            else if (a == "--lines") settings.lines = value;
            else if (a == "--markers") settings.markers = value;
            else settings.seed = static_cast<std::uint64_t>(value);
        } else if (folder.empty() && !a.empty() && a[0] != '-') {
            // Only the first free argument becomes the folder. A second one, an empty one or an
            // unknown option lands in the branch below and ends with exit code 2.
            folder = a;
        } else {
            std::fprintf(stderr, "zw_generate_project: unbekanntes Argument \"%s\"\n%s", argv[i], kUsage);
            return 2;
        }
    }
    if (folder.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        const bench::GeneratorReport r = bench::generateProject(folder, settings);
        std::printf("Dateien: %lld (.bas %lld, .cls %lld davon Dokumente %lld, .frm %lld)\n",
                    static_cast<long long>(r.files), static_cast<long long>(r.standardModules),
                    static_cast<long long>(r.classModules + r.documentModules),
                    static_cast<long long>(r.documentModules), static_cast<long long>(r.forms));
        std::printf("Zeilen: %lld\n", static_cast<long long>(r.lines));
        std::printf("Bytes: %lld\n", static_cast<long long>(r.bytes));
        std::printf("Marker: %lld\n", static_cast<long long>(r.totalMarkers()));
        for (std::size_t k = 0; k < bench::kMarkerKinds; ++k) {
            // The names are string_views, which do not promise a closing zero, so a std::string
            // copy feeds %s.
            std::printf("  %-30s %lld\n", std::string(bench::kMarkerKindNames[k]).c_str(),
                        static_cast<long long>(r.markers[k]));
        }
        std::printf("Zeilen mit \"ToDo:\": %lld\n", static_cast<long long>(r.linesWithWord));
        std::printf("Erwartete Funde: %lld\n", static_cast<long long>(r.reported()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zw_generate_project: %s\n", e.what());
        return 1;
    }
    return 0;
}
