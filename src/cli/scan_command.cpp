#include "scan_command.h"

#include "Suchoptionen.h"
#include "export_writer.h"
#include "headless_results_document.h"
#include "load_error.h"
#include "mdl_ErgebnisAnzeige.h"
#include "mdl_FindeToDos.h"
#include "mdl_Optionen.h"
#include "output_formats.h"
#include "project_stream.h"
#include "run_summary.h"
#include "text_codec.h"
#include "vb_error.h"

#include <ostream>

namespace cli {

namespace {

// Scans every component of one project into the document.
void scanProject(vbide::VBProject& project, results::HeadlessResultsDocument& document) {
    document.counters.strLetzteVBC.clear();
    for (const auto& component : project.VBComponents()->Enumerate()) mdl_FindeToDos::FindToDos(component);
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
    mdl_Optionen::OptionenLesen();
    if (options.word) Suchoptionen.ToDoSuchwort = *options.word;
    if (options.caseSensitive) Suchoptionen.CaseSensitiv = *options.caseSensitive;

    auto document = std::make_shared<results::HeadlessResultsDocument>();
    document->list.setOrder(options.sortColumn, !options.descending);
    mdl_VBAZettelwart::objAddInDoc = document;

    bool allRead = true;
    const platform::LocalSeconds start = platform::current().now();
    // Paths stay the bytes they were given; a module that cannot hold the
    // word is never built.
    vbide::StreamOptions streamOptions;
    streamOptions.filter.emplace(Suchoptionen.ToDoSuchwort, Suchoptionen.CaseSensitiv);
    vbide::ProjectStream projects({options.projects.begin(), options.projects.end()}, std::move(streamOptions));
    for (std::size_t i = 0; i < options.projects.size(); ++i) {
        try {
            const auto project = projects.next();
            scanProject(*project, *document);
        } catch (const vbide::LoadError& e) {
            err << "zettelwart: " << e.what() << '\n';
            allRead = false;
        }
    }
    const platform::LocalSeconds end = platform::current().now();
    mdl_VBAZettelwart::objAddInDoc.reset();

    if (options.outputFile) {
        if (!writeOutputFile(*options.outputFile, document->list, err)) allRead = false;
    } else {
        out << formatRows(document->list, options.format);
        out.flush();
    }
    err << text::toUtf8(results::summaryText(document->counters.lngAnzahlToDos, document->counters.lngAnzahlObjekte))
        << '\n'
        << text::toUtf8(results::durationText(start, end)) << '\n';

    // An error report (the settings could not be read, a component failed)
    // means some ToDos may be missing: a gate must not pass on that.
    if (!allRead || reportsShown() != reportsBefore) return 2;
    return options.failOnTodos && !document->list.empty() ? 1 : 0;
}

}  // namespace cli
