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
#include "checked_math.h"
#include "vb_error.h"

#include <algorithm>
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

// What the search found in one component, made ready for the list on the
// thread that found it, and the error reports it kept.
struct ComponentOutcome {
    // Tagged from 0, counted ("Deklaration" filled in); with RowsKept::SortColumn
    // a row may stand for several, its location naming the texts of all.
    std::vector<results::ResultRow> rows;
    std::vector<HitLocation> locations;  // by the rows' tags; source 0 is the component's
    // The rows counted as if they came behind a row of the component's first module.
    results::RunCounters counted;
    SourceFile source;
    std::vector<platform::MessageBoxRequest> reports;
};

// What the run keeps of a component's rows once their texts are made; a
// reader of the rows after the search must keep them whole here.
enum class RowsKept {
    All,         // they are read again (a baseline, an export file, a format that makes no texts)
    // Only the order reads them: the sort column (and a component's first
    // Modul). In the order by Modul all of a component's rows become one.
    SortColumn,
};

HitLocation locationOf(const FoundHit& hit, const vbide::SourceOrigin& origin) {
    return HitLocation{0, origin.document ? 0 : origin.hidden.fileLine(hit.line), hit.column,
                       static_cast<std::uint32_t>(hit.marker), hit.row.cells[results::SpalteProzedur].empty()};
}

// The rows of the hits for a run that reads of them again only the sort
// column (and the first row's Modul, which counts the component): each
// hit's text is made from its row, which keeps its room for the thread's
// next component, and the row kept holds copies of those cells alone.
// Hits that follow each other with the same text in the sort column stand
// together in either direction (the order is stable): one row stands for
// them, its location holding their texts one behind the other.
void sortColumnRowsOfHits(std::span<FoundHit> found, const vbide::SourceOrigin& origin, const RowMaker& maker,
                          std::int16_t sortColumn, ComponentOutcome& outcome) {
    thread_local std::string made;  // room the thread keeps
    made.clear();
    const std::string path = maker.pathText(outcome.source.path);
    const auto column = static_cast<std::size_t>(sortColumn);
    for (FoundHit& hit : found) {
        HitLocation location = locationOf(hit, origin);
        results::countRow(outcome.counted, hit.row);
        const auto at = static_cast<std::uint32_t>(made.size());
        maker.append(made, hit.row, location, outcome.source.document, path);
        const auto size = static_cast<std::uint32_t>(made.size() - at);
        if (!outcome.rows.empty() && text::sameUnits(outcome.rows.back().cells[column], hit.row.cells[column])) {
            outcome.locations.back().madeSize += size;
            continue;
        }
        location.madeAt = at;
        location.madeSize = size;
        outcome.locations.push_back(location);
        results::ResultRow& row = outcome.rows.emplace_back();
        row.tag = static_cast<std::uint32_t>(outcome.rows.size() - 1);
        row.cells[column] = hit.row.cells[column];
        if (row.tag == 0) row.cells[results::SpalteModul] = hit.row.cells[results::SpalteModul];
    }
    outcome.source.rowTexts = std::string(made);
}

// The rows of the hits, each counted and with its text made where the
// maker makes texts.
void rowsOfHits(std::span<FoundHit> found, const vbide::SourceOrigin& origin, const RowMaker& maker,
                RowsKept kept, std::int16_t sortColumn, ComponentOutcome& outcome) {
    if (kept == RowsKept::SortColumn) return sortColumnRowsOfHits(found, origin, maker, sortColumn, outcome);
    outcome.rows.reserve(found.size());
    outcome.locations.reserve(found.size());
    for (FoundHit& hit : found) {
        outcome.locations.push_back(locationOf(hit, origin));
        outcome.rows.push_back(std::move(hit.row));
        outcome.rows.back().tag = static_cast<std::uint32_t>(outcome.rows.size() - 1);
        results::countRow(outcome.counted, outcome.rows.back());
    }
    maker.make(outcome.source, outcome.rows, outcome.locations);
}

// The search over one component, on whichever thread runs it: with that
// thread's own results document and the run's search options.
ComponentOutcome searchComponent(const std::shared_ptr<vbide::MemoryVBComponent>& component,
                                 const SuchoptionenTyp& options, const std::vector<std::u16string>& markers,
                                 bool columns, const RowMaker& maker, RowsKept rowsKept, std::int16_t sortColumn) {
    thread_local const auto document = std::make_shared<ComponentScanDocument>();
    mdl_VBAZettelwart::objAddInDoc = document;
    Suchoptionen = options;
    vb::KeptReports kept;
    const std::span<FoundHit> found = document->scan(component, markers, columns);
    // The scan is done with the text: memory stays at what the project holds.
    component->setCode(vbide::LineBuffer());
    ComponentOutcome outcome;
    outcome.reports = kept.take();
    if (found.empty()) return outcome;
    const vbide::SourceOrigin& origin = component->origin();
    outcome.source = SourceFile{text::pathText(origin.file), origin.document};
    outcome.counted.strLetzteVBC = found.front().row.cells[results::SpalteModul];
    rowsOfHits(found, origin, maker, rowsKept, sortColumn, outcome);
    return outcome;
}

// What one project adds to the result, kept apart while it loads: a
// project that fails to load shows only its load error. One take serves
// all projects of a run in turn, keeping the room its vectors have: with
// many projects, mapping and unmapping that room for each would stall the
// loading threads.
struct ProjectTake {
    void startWith(const ScanResult& result) {
        firstTag = result.locations.size();
        firstSource = result.sources.size();
        rows.clear();
        counters = {};
        locations.clear();
        sources.clear();
        reports.clear();
    }
    std::size_t firstTag = 0;
    std::size_t firstSource = 0;
    std::vector<std::vector<results::ResultRow>> rows;  // each component's
    results::RunCounters counters;
    std::vector<HitLocation> locations;
    std::vector<SourceFile> sources;
    std::vector<platform::MessageBoxRequest> reports;
};

// Room for `more` elements. A project's rows are gathered while its later
// components still load: they grow four times at a step, from room for
// thousands, so that they are seldom moved and their memory is mostly
// touched once (room never written costs no memory).
template <class T>
void roomFor(std::vector<T>& gathered, std::size_t more) {
    constexpr std::size_t kFirstRoom = 1 << 16;
    const std::size_t needed = gathered.size() + more;
    if (needed > gathered.capacity()) gathered.reserve(std::max({needed, kFirstRoom, gathered.capacity() * 4}));
}

// The counters of a component's rows, counted on their own, behind those
// counted so far.
void countBehind(results::RunCounters& counters, const ComponentOutcome& outcome) {
    if (!text::sameUnits(outcome.rows.front().cells[results::SpalteModul], counters.strLetzteVBC)) {
        counters.lngAnzahlObjekte = vb::checkedAdd(counters.lngAnzahlObjekte, 1);
    }
    counters.lngAnzahlObjekte = vb::checkedAdd(counters.lngAnzahlObjekte, outcome.counted.lngAnzahlObjekte);
    counters.lngAnzahlToDos = vb::checkedAdd(counters.lngAnzahlToDos, outcome.counted.lngAnzahlToDos);
    counters.strLetzteVBC = outcome.counted.strLetzteVBC;
}

// Takes in one component of a project, in the project's order; rows,
// counters, strLetzteVBC and the order of error reports come out as from
// one component after the other. Without a baseline the rows are taken
// as they were counted; with one, each is looked up and counted here.
void takeComponent(ComponentOutcome& outcome, ProjectTake& take, const std::vector<std::u16string>& markers,
                   HitFilter& filter) {
    for (auto& report : outcome.reports) take.reports.push_back(std::move(report));
    if (outcome.rows.empty()) return;
    const auto source = static_cast<std::uint32_t>(take.firstSource + take.sources.size());
    take.sources.push_back(std::move(outcome.source));
    const bool filtered = filter.known || filter.written;
    roomFor(take.locations, outcome.rows.size());
    if (!filtered) countBehind(take.counters, outcome);
    // The rows stay in the component's block: the list keeps blocks whole.
    std::size_t kept = 0;
    for (results::ResultRow& row : outcome.rows) {
        HitLocation& location = outcome.locations[row.tag];
        if (filtered) {
            const std::u16string& marker = markers[location.marker];
            const std::u16string& module = row.cells[results::SpalteModul];
            const std::u16string& todo = row.cells[results::SpalteToDo];
            if (filter.written) filter.written->add(module, marker, todo);
            if (filter.known && filter.known->take(module, marker, todo)) {
                ++filter.leftOut;
                continue;
            }
            results::countRow(take.counters, row);
        }
        row.tag = static_cast<std::uint32_t>(take.firstTag + take.locations.size());
        location.source = source;
        if (&row != &outcome.rows[kept]) outcome.rows[kept] = std::move(row);
        ++kept;
        take.locations.push_back(location);
    }
    outcome.rows.resize(kept);
    if (kept > 0) take.rows.push_back(std::move(outcome.rows));
}

// The elements of `from` behind those of `to`; all of them at once into an empty `to`.
template <class T>
void appendAll(std::vector<T>& to, std::vector<T>& from) {
    if (to.empty()) {
        to = std::move(from);
    } else {
        to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    }
}

// The project has loaded: what it added joins the result.
void commit(ProjectTake& take, ScanResult& result) {
    vb::showKeptReports(take.reports);
    result.counters.strLetzteVBC = std::move(take.counters.strLetzteVBC);
    result.counters.lngAnzahlObjekte = vb::checkedAdd(result.counters.lngAnzahlObjekte, take.counters.lngAnzahlObjekte);
    result.counters.lngAnzahlToDos = vb::checkedAdd(result.counters.lngAnzahlToDos, take.counters.lngAnzahlToDos);
    for (auto& rows : take.rows) result.list.append(std::move(rows));
    appendAll(result.locations, take.locations);
    appendAll(result.sources, take.sources);
}

// One project, its components taken in while it still loads. A baseline's
// counts are not undone when a project fails: with one, the components are
// taken once the whole project has loaded.
std::shared_ptr<vbide::MemoryVBProject> scanProject(vbide::ProjectStream& projects, ScanResult& result,
                                                    HitFilter& filter, ProjectTake& take) {
    take.startWith(result);
    const auto takeIn = [&](std::any& work) {
        takeComponent(std::any_cast<ComponentOutcome&>(work), take, result.markers, filter);
    };
    std::shared_ptr<vbide::MemoryVBProject> project;
    if (filter.known || filter.written) {
        vbide::StreamedProject streamed = projects.nextWithWork();
        for (auto& work : streamed.work) takeIn(work);
        project = std::move(streamed.project);
    } else {
        project = projects.nextTakingWork(takeIn);
    }
    commit(take, result);
    return project;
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
    std::shared_ptr<vbide::MemoryVBProject> project;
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
    // Each component is searched on the thread that loaded it, while its
    // text is fresh, and the texts of its rows are made there.
    // It holds copies: a loader may still finish a component of a failed
    // project while the result is written.
    RowMaker maker = options.outputFile ? RowMaker() : RowMaker(options.format, result.markers);
    const RowsKept rowsKept =
        !maker.makesTexts() || filter.known || filter.written ? RowsKept::All : RowsKept::SortColumn;
    streamOptions.onLoaded = [searchOptions = Suchoptionen, markers = result.markers, columns,
                              maker = std::move(maker), rowsKept, sortColumn = options.sortColumn](
                                 const std::shared_ptr<vbide::MemoryVBComponent>& component) {
        return std::any(searchComponent(component, searchOptions, markers, columns, maker, rowsKept, sortColumn));
    };
    auto projects = std::make_unique<vbide::ProjectStream>(
        std::vector<std::filesystem::path>(options.projects.begin(), options.projects.end()), std::move(streamOptions));
    // The project last scanned is let go of only at exit (see LeftToExit).
    std::shared_ptr<vbide::MemoryVBProject> lastProject;
    ProjectTake take;
    for (std::size_t i = 0; i < options.projects.size(); ++i) {
        try {
            lastProject = scanProject(*projects, result, filter, take);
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
    if (options.memoryLeftToExit) leftToExit = new LeftToExit{std::move(result), std::move(projects), std::move(lastProject)};

    // An error report (the settings could not be read, a component failed)
    // means some ToDos may be missing: a gate must not pass on that.
    if (!allRead || reportsShown() != reportsBefore) return 2;
    return options.failOnTodos && anyListed ? 1 : 0;
}

}  // namespace cli
