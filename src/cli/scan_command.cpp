#include "scan_command.h"

#include "Suchoptionen.h"
#include "baseline.h"
#include "component_scan.h"
#include "export_writer.h"
#include "kept_reports.h"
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

#include <any>
#include <memory>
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

// A hit made ready for the list on the thread that found it: the caller
// only filters, counts, tags and adds it.
struct ReadyHit {
    results::ResultRow row;  // the tag is set when it is added
    HitLocation location;    // the source is set when it is added
};

ReadyHit readyHit(FoundHit& hit, const vbide::SourceOrigin& origin) {
    const bool declarations = hit.procedure.empty();
    return ReadyHit{results::ResultRow{{std::move(hit.module), std::move(hit.procedure), std::move(hit.todo),
                                        text::decimal(hit.line)},
                                       0},
                    HitLocation{0, origin.document ? 0 : origin.hidden.fileLine(hit.line), hit.column,
                                static_cast<std::uint32_t>(hit.marker), declarations}};
}

// What the search found in one component, and the error reports it kept.
struct ComponentOutcome {
    std::vector<ReadyHit> hits;
    std::vector<platform::MessageBoxRequest> reports;
};

// The search over one component, on whichever thread runs it: with that
// thread's own results document and the run's search options.
ComponentOutcome searchComponent(const std::shared_ptr<vbide::MemoryVBComponent>& component,
                                 const SuchoptionenTyp& options, const std::vector<std::u16string>& markers,
                                 bool columns) {
    thread_local const auto document = std::make_shared<ComponentScanDocument>();
    mdl_VBAZettelwart::objAddInDoc = document;
    Suchoptionen = options;
    vb::KeptReports kept;
    std::vector<FoundHit> found = document->scan(component, markers, columns);
    // The scan is done with the text: memory stays at what the project holds.
    component->setCode(vbide::LineBuffer());
    ComponentOutcome outcome;
    outcome.hits.reserve(found.size());
    for (FoundHit& hit : found) outcome.hits.push_back(readyHit(hit, component->origin()));
    outcome.reports = kept.take();
    return outcome;
}

// Takes in the components of one project in order, with what their search
// (on the loading threads) found; rows, counters, strLetzteVBC and the
// order of error reports come out as from one component after the other.
void scanProject(vbide::StreamedProject& streamed, ScanResult& result, HitFilter& filter) {
    result.counters.strLetzteVBC.clear();
    const auto& components = streamed.project->components();
    std::size_t hits = 0;
    for (const auto& work : streamed.work) hits += std::any_cast<const ComponentOutcome&>(work).hits.size();
    result.list.makeRoomFor(hits);
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto& outcome = std::any_cast<ComponentOutcome&>(streamed.work.at(i));
        vb::showKeptReports(outcome.reports);
        if (outcome.hits.empty()) continue;
        const vbide::SourceOrigin& origin = components[i]->origin();
        const auto source = static_cast<std::uint32_t>(result.sources.size());
        result.sources.push_back(SourceFile{text::pathText(origin.file), origin.document});
        for (ReadyHit& hit : outcome.hits) {
            const std::u16string& marker = result.markers[hit.location.marker];
            const std::u16string& module = hit.row.cells[results::SpalteModul];
            const std::u16string& todo = hit.row.cells[results::SpalteToDo];
            if (filter.written) filter.written->add(module, marker, todo);
            if (filter.known && filter.known->take(module, marker, todo)) {
                ++filter.leftOut;
                continue;
            }
            hit.row.tag = static_cast<std::uint32_t>(result.locations.size());
            hit.location.source = source;
            results::countAndAddRow(result.counters, result.list, std::move(hit.row));
            result.locations.push_back(hit.location);
        }
        outcome = {};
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

// The rows and the idle loaders, kept reachable until the process ends:
// freeing 30,000 rows one by one and joining the threads would cost a
// tenth of a whole scan's time.
struct LeftToExit {
    ScanResult rows;
    std::unique_ptr<vbide::ProjectStream> loaders;
};
LeftToExit* leftToExit = nullptr;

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
    // Each component is searched on the thread that loaded it, while its text is fresh.
    streamOptions.onLoaded = [searchOptions = Suchoptionen, &markers = result.markers,
                              columns](const std::shared_ptr<vbide::MemoryVBComponent>& component) {
        return std::any(searchComponent(component, searchOptions, markers, columns));
    };
    auto projects = std::make_unique<vbide::ProjectStream>(
        std::vector<std::filesystem::path>(options.projects.begin(), options.projects.end()), std::move(streamOptions));
    for (std::size_t i = 0; i < options.projects.size(); ++i) {
        try {
            vbide::StreamedProject project = projects->nextWithWork();
            scanProject(project, result, filter);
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
        writeHits(out, result, options.format);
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

    const bool anyListed = !result.list.empty();
    if (options.memoryLeftToExit) leftToExit = new LeftToExit{std::move(result), std::move(projects)};

    // An error report (the settings could not be read, a component failed)
    // means some ToDos may be missing: a gate must not pass on that.
    if (!allRead || reportsShown() != reportsBefore) return 2;
    return options.failOnTodos && anyListed ? 1 : 0;
}

}  // namespace cli
