// The results window offscreen, each figure the median of paired or
// repeated runs:
//   - filling the list with 50,000 rows (hits added by member name, until
//     the list shows them);
//   - Refresh until the summary stands, against the command-line scan of
//     the same project (a whole process), run in turn; the window's rows
//     must be those of the same search without a window;
//   - 100 components whose names sort against their order, 100,000 hits:
//     Refresh, and the command-line scan of the same modules as files;
//   - re-sorting 50,000 rows by a heading click.
//
//   zw_window_benchmark [--runs N] [--nur-refresh]
//
// --nur-refresh: only Refresh against the command line (for profiling).
//
// The project: ZW_BENCH_PROJECT (a folder of module files), else one
// generated (2000 modules, about 1,000,000 lines, 50,000 markers). The
// command-line scan is the zettelwart of this build.
#include "addin_references.h"
#include "cli_run.h"
#include "docAddIn.h"
#include "fake_platform.h"
#include "headless_results_document.h"
#include "mdl_FindeToDos.h"
#include "project_generator.h"
#include "project_loader.h"
#include "text_codec.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QTableView>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double millisecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The CPU time this thread has used.
double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The command-line scan as a whole process, its output thrown away.
void runScanner(const fs::path& project) {
    if (runProgram({ZW_CLI_BINARY, "scan", project.string(), "--format", "tsv"}, "/dev/null", "/dev/null") != 0) {
        std::fprintf(stderr, "zw_window_benchmark: der Scan von %s schlug fehl\n", project.c_str());
        std::exit(2);
    }
}

struct Paired {
    double a, b, ratio;
};

// A then B, B then A, ...: the medians and the median of the ratios A/B.
Paired paired(int runs, const std::function<void()>& a, const std::function<void()>& b) {
    a();
    b();
    std::vector<double> as, bs, ratios;
    for (int i = 0; i < runs; ++i) {
        double ta = 0, tb = 0;
        if (i % 2 == 0) {
            ta = millisecondsOf(a);
            tb = millisecondsOf(b);
        } else {
            tb = millisecondsOf(b);
            ta = millisecondsOf(a);
        }
        as.push_back(ta);
        bs.push_back(tb);
        ratios.push_back(ta / tb);
    }
    return {median(as), median(bs), median(ratios)};
}

double repeated(int runs, const std::function<void()>& work) {
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(millisecondsOf(work));
    return median(times);
}

const char* verdict(bool met, bool& allMet) {
    allMet = allMet && met;
    return met ? "erreicht" : "VERFEHLT";
}

// The fake platform with yields that run the Qt event loop, as the editor's do.
struct Window {
    Window() {
        fake.onDoEvents = [] { QCoreApplication::processEvents(); };
        document = docAddIn::create();
        document->show();
        mdl_VBAZettelwart::objAddInDoc = document;
    }
    ~Window() { mdl_VBAZettelwart::objAddInDoc.reset(); }
    int shownRows() const { return document->findChild<QTableView*>("lvwErgebnis")->model()->rowCount(); }
    void refresh() { document->button(1)->trigger(); }

    platform::FakePlatform fake;
    platform::PlatformScope scope{fake};
    std::shared_ptr<docAddIn> document;
};

void addRows(docAddIn& document, std::int32_t rows) {
    for (std::int32_t i = 0; i < rows; ++i) {
        std::u16string modul = u"Modul" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                               std::u16string(1, static_cast<char16_t>(u'a' + (i / 26) % 26));
        std::u16string proc = u"Prozedur" + std::u16string(1, static_cast<char16_t>(u'a' + (i * 7) % 26));
        std::u16string todo = u"Text " + std::u16string(1, static_cast<char16_t>(u'a' + (i * 13) % 26));
        std::int32_t zeile = (i * 7919) % 100000 + 1;
        document.ErgebnisAnzeigeAddIn(modul, proc, todo, zeile);
    }
}

// 100 components whose names sort against their order, 1,000 hits each, as files.
fs::path writeComponentsNamedAgainstTheirOrder(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (int file = 0; file < 100; ++file) {
        char name[16];
        std::snprintf(name, sizeof name, "a%02d.bas", file);
        std::ofstream out(folder / name, std::ios::binary);
        out << "Attribute VB_Name = \"Z" << (99 - file < 10 ? "0" : "") << 99 - file << "\"\r\n";
        for (int line = 0; line < 1000; ++line) out << "' ToDo: Punkt " << line << "\r\n";
    }
    return folder;
}

bool sameRows(const results::ResultList& a, const results::ResultList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a.row(i).cells != b.row(i).cells) return false;
    }
    return true;
}

std::shared_ptr<vbide::MemoryVBE> editorWith(const fs::path& folder) {
    auto vbe = std::make_shared<vbide::MemoryVBE>();
    vbe->addProject(vbide::loadProject(folder));
    return vbe;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    int runs = 7;
    bool onlyRefresh = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--runs" && i + 1 < argc) {
            runs = std::max(7, std::atoi(argv[++i]));
        } else if (std::string(argv[i]) == "--nur-refresh") {
            onlyRefresh = true;
        } else {
            std::fprintf(stderr, "Aufruf: zw_window_benchmark [--runs N] [--nur-refresh]\n");
            return 2;
        }
    }
    const fs::path scratch = fs::temp_directory_path() / ("zw-window-bench-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "config");
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);  // for the command-line scans

    fs::path project;
    if (const char* given = std::getenv("ZW_BENCH_PROJECT")) {
        project = given;
    } else {
        project = scratch / "projekt";
        bench::generateProject(project, bench::GeneratorSettings{});
    }
    bool allMet = true;
    std::printf("Läufe: %d (Paare abwechselnd), Mediane\n\n", runs);

    if (!onlyRefresh) {
        Window window;
        const double fill = repeated(runs, [&] {
            window.document->OberflächeZurücksetzen();
            addRows(*window.document, 50000);
            while (window.shownRows() < 50000) QCoreApplication::processEvents();
        });
        std::printf("50000 Zeilen füllen:                %8.1f ms (Ziel < 100 ms) %s\n", fill,
                    verdict(fill < 100, allMet));
        std::int32_t column = 2;
        const double resort = repeated(runs, [&] {
            window.document->lvwErgebnis_ColumnClick(column);
            QCoreApplication::processEvents();
            column = column % 4 + 1;
        });
        std::printf("50000 Zeilen umsortieren:           %8.1f ms\n", resort);
    }
    {
        mdl_VBAZettelwart::objVBE = editorWith(project);
        Window window;
        std::vector<double> uiThread;
        const Paired p = paired(runs,
                                [&] {
                                    const double before = threadCpuMilliseconds();
                                    window.refresh();
                                    uiThread.push_back(threadCpuMilliseconds() - before);
                                },
                                [&] { runScanner(project); });
        std::printf("Refresh (%d Zeilen):             %8.1f ms, Kommandozeile %8.1f ms, Faktor %.3f (Ziel <= 1.0) %s\n",
                    window.shownRows(), p.a, p.b, p.ratio, verdict(p.ratio <= 1.0, allMet));
        std::printf("  Rechenzeit des UI-Threads im Refresh: %8.1f ms\n", median(uiThread));
        std::shared_ptr<results::HeadlessResultsDocument> document;
        const double headless = repeated(runs, [&] {
            document = std::make_shared<results::HeadlessResultsDocument>();
            mdl_VBAZettelwart::objAddInDoc = document;
            for (const auto& c : mdl_VBAZettelwart::objVBE->ActiveVBProject()->VBComponents()->Enumerate()) {
                mdl_FindeToDos::FindToDos(c);
            }
        });
        mdl_VBAZettelwart::objAddInDoc = window.document;
        std::printf("  dieselbe Suche ohne Fenster:      %8.1f ms\n", headless);
        const bool same = sameRows(window.document->rows(), document->list);
        std::printf("  Zeilen des Fensters wie ohne Fenster: %s\n", same ? "ja" : "NEIN");
        allMet = allMet && same;
    }
    if (!onlyRefresh) {
        const fs::path against = writeComponentsNamedAgainstTheirOrder(scratch / "gegen-die-namen");
        mdl_VBAZettelwart::objVBE = editorWith(against);
        Window window;
        const Paired p = paired(runs, [&] { window.refresh(); }, [&] { runScanner(against); });
        std::printf("100 Komponenten gegen ihre Reihenfolge benannt, 100000 ToDos:\n"
                    "  Refresh %.1f ms %s, Kommandozeile %.1f ms %s (Ziel < 1000 ms)\n",
                    p.a, verdict(p.a < 1000, allMet), p.b, verdict(p.b < 1000, allMet));
    }
    mdl_VBAZettelwart::objVBE.reset();
    fs::remove_all(scratch);
    return allMet ? 0 : 1;
}
