#include "scan_command.h"

#include "Suchoptionen.h"
#include "baseline.h"
#include "component_scan.h"
#include "export_writer.h"
#include "load_error.h"
#include "mdl_ErgebnisAnzeige.h"
#include "mdl_Optionen.h"
#include "output_formats.h"
#include "path_pattern.h"
#include "project_loader.h"
#include "project_stream.h"
#include "run_summary.h"
#include "text_codec.h"
#include "vb_error.h"

#include <optional>
#include <ostream>

namespace cli {

namespace {

// What a run does with each hit besides listing it.
struct HitFilter {
    std::optional<Baseline> known;    // hits in it are left out
    std::optional<Baseline> written;  // every hit goes in
    std::int64_t leftOut = 0;
};

void addHit(ScanResult& result, FoundHit& hit, std::uint32_t source, const vbide::SourceOrigin& origin) {
    const auto tag = static_cast<std::uint32_t>(result.locations.size());
    const bool declarations = hit.procedure.empty();
    results::countAndAddRow(
        result.counters, result.list,
        results::ResultRow{{std::move(hit.module), std::move(hit.procedure), std::move(hit.todo), text::decimal(hit.line)},
                           tag});
    result.locations.push_back(HitLocation{source, origin.document ? 0 : origin.hidden.fileLine(hit.line), hit.column,
                                           static_cast<std::uint32_t>(hit.marker), declarations});
}

// Scans every component of one project into the result.
void scanProject(vbide::MemoryVBProject& project, ComponentScanDocument& document, ScanResult& result,
                 HitFilter& filter, bool columns) {
    result.counters.strLetzteVBC.clear();
    for (const auto& component : project.components()) {
        std::vector<FoundHit> hits = document.scan(component, result.markers, columns);
        // The scan is done with the text: memory stays at what the project holds.
        component->setCode(vbide::LineBuffer());
        if (hits.empty()) continue;
        const vbide::SourceOrigin& origin = component->origin();
        const auto source = static_cast<std::uint32_t>(result.sources.size());
        result.sources.push_back(SourceFile{text::pathText(origin.file), origin.document});
        for (FoundHit& hit : hits) {
            const std::u16string& marker = result.markers[hit.marker];
            if (filter.written) filter.written->add(hit.module, marker, hit.todo);
            if (filter.known && filter.known->take(hit.module, marker, hit.todo)) {
                ++filter.leftOut;
                continue;
            }
            addHit(result, hit, source, origin);
        }
    }
}

vbide::PathFilter exclusionOf(const std::vector<std::string>& patterns) {
    if (patterns.empty()) return {};
    std::vector<PathPattern> compiled(patterns.begin(), patterns.end());
    return [compiled = std::move(compiled)](const std::filesystem::path& pathInFolder) {
        for (const auto& pattern : compiled) {
            if (pattern.matches(pathInFolder)) return true;
        }
        return false;
    };
}

bool writeOutputFile(const std::string& path, const results::ResultList& list, std::ostream& err) {
    try {
        auto file = platform::current().files().createTextFile(text::fromUtf8(path));
        results::writeExport(*file, list);
        file->close();
        return true;
    } catch (const vb::Error& e) {
        err << "zettelwart: " << path << ": " << text::toUtf8(e.description()) << '\n';
        return false;
    }
}

}  // namespace

int runScan(const ScanOptions& options, std::ostream& out, std::ostream& err,
            const std::function<int()>& reportsShown) {
    const int reportsBefore = reportsShown();
    HitFilter filter;
    try {
        if (options.baseline) filter.known = Baseline::read(text::textPath(text::fromUtf8(*options.baseline)));
    } catch (const BaselineError& e) {
        err << "zettelwart: " << e.message << '\n';
        return 2;
    }
    if (options.writeBaseline) filter.written.emplace();

    mdl_Optionen::OptionenLesen();
    if (options.caseSensitive) Suchoptionen.CaseSensitiv = *options.caseSensitive;
    ScanResult result;
    result.markers = options.words.empty() ? std::vector<std::u16string>{Suchoptionen.ToDoSuchwort} : options.words;
    if (result.markers.front().empty()) {
        // A gate must never pass on a search for nothing.
        err << "zettelwart: das gespeicherte Suchwort ist leer"
            << (options.settingsFile.empty() ? "" : " (" + options.settingsFile + ")")
            << "; mit --word TEXT suchen oder im Add-In ein Suchwort einstellen\n";
        return 2;
    }
    const std::u16string storedWord = Suchoptionen.ToDoSuchwort;
    result.list.setOrder(options.sortColumn, !options.descending);

    auto document = std::make_shared<ComponentScanDocument>();
    mdl_VBAZettelwart::objAddInDoc = document;
    const vbide::PathFilter excluded = exclusionOf(options.excludes);
    // The export layout has no columns; the search is not watched for them.
    const bool columns = options.format != OutputFormat::Text && !options.outputFile;

    bool allRead = true;
    const platform::LocalSeconds start = platform::current().now();
    // Paths stay the bytes they were given; a module that cannot hold a
    // marker is never built.
    vbide::StreamOptions streamOptions;
    for (const auto& marker : result.markers) streamOptions.filters.emplace_back(marker, Suchoptionen.CaseSensitiv);
    streamOptions.excluded = excluded;
    vbide::ProjectStream projects({options.projects.begin(), options.projects.end()}, std::move(streamOptions));
    for (std::size_t i = 0; i < options.projects.size(); ++i) {
        try {
            const auto project = projects.next();
            scanProject(*project, *document, result, filter, columns);
        } catch (const vbide::LoadError& e) {
            err << "zettelwart: " << e.what() << '\n';
            allRead = false;
        }
    }
    const platform::LocalSeconds end = platform::current().now();
    mdl_VBAZettelwart::objAddInDoc.reset();
    Suchoptionen.ToDoSuchwort = storedWord;

    if (options.outputFile) {
        if (!writeOutputFile(*options.outputFile, result.list, err)) allRead = false;
    } else {
        out << formatHits(result, options.format);
        out.flush();
    }
    if (filter.written) {
        try {
            filter.written->write(text::textPath(text::fromUtf8(*options.writeBaseline)));
        } catch (const BaselineError& e) {
            err << "zettelwart: " << e.message << '\n';
            allRead = false;
        }
    }
    err << text::toUtf8(results::summaryText(result.counters.lngAnzahlToDos, result.counters.lngAnzahlObjekte))
        << '\n';
    if (filter.known) err << filter.leftOut << " bekannte ToDos aus der Baseline ausgelassen.\n";
    err << text::toUtf8(results::durationText(start, end)) << '\n';

    // An error report (the settings could not be read, a component failed)
    // means some ToDos may be missing: a gate must not pass on that.
    if (!allRead || reportsShown() != reportsBefore) return 2;
    return options.failOnTodos && !result.list.empty() ? 1 : 0;
}

}  // namespace cli
