// The results window on a large project, offscreen: Refresh until the
// summary stands (rows arriving one by one in the list's order, one yield
// per component), the same scan without a window for comparison, and
// re-sorting the filled list by a heading click.
//
// The project: ZW_BENCH_PROJECT (a folder of module files), else one
// generated with ZW_BENCH_MODULES / ZW_BENCH_LINES / ZW_BENCH_MARKERS.
#include "Suchoptionen.h"
#include "addin_references.h"
#include "docAddIn.h"
#include "fake_platform.h"
#include "headless_results_document.h"
#include "mdl_FindeToDos.h"
#include "mdl_Optionen.h"
#include "project_generator.h"
#include "project_loader.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The fake platform with yields that run the Qt event loop, as the editor's do.
struct EventLoopPlatform {
    EventLoopPlatform() { fake.onDoEvents = [] { QCoreApplication::processEvents(); }; }
    platform::FakePlatform fake;
};

std::shared_ptr<vbide::MemoryVBE> gVbe;

long envNumber(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value ? std::strtol(value, nullptr, 10) : fallback;
}

void loadProjectOnce() {
    if (gVbe) return;
    fs::path folder;
    if (const char* given = std::getenv("ZW_BENCH_PROJECT")) {
        folder = given;
    } else {
        folder = fs::temp_directory_path() / "zw-window-bench";
        fs::remove_all(folder);
        bench::GeneratorSettings options;
        options.modules = envNumber("ZW_BENCH_MODULES", 2000);
        options.lines = envNumber("ZW_BENCH_LINES", 1000000);
        options.markers = envNumber("ZW_BENCH_MARKERS", 50000);
        bench::generateProject(folder, options);
    }
    gVbe = std::make_shared<vbide::MemoryVBE>();
    gVbe->addProject(vbide::loadProject(folder));
}

void BM_RefreshInWindow(benchmark::State& state) {
    loadProjectOnce();
    EventLoopPlatform platform;
    platform::PlatformScope scope(platform.fake);
    mdl_VBAZettelwart::objVBE = gVbe;
    auto document = docAddIn::create();
    document->show();
    mdl_VBAZettelwart::objAddInDoc = document;
    for (auto _ : state) {
        document->button(1)->trigger();
        benchmark::DoNotOptimize(document->rows().size());
    }
    state.counters["rows"] = static_cast<double>(document->rows().size());
    mdl_VBAZettelwart::objAddInDoc.reset();
}

void BM_ScanWithoutWindow(benchmark::State& state) {
    loadProjectOnce();
    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    mdl_Optionen::OptionenLesen();
    for (auto _ : state) {
        auto document = std::make_shared<results::HeadlessResultsDocument>();
        mdl_VBAZettelwart::objAddInDoc = document;
        for (const auto& c : gVbe->ActiveVBProject()->VBComponents()->Enumerate()) mdl_FindeToDos::FindToDos(c);
        benchmark::DoNotOptimize(document->list.size());
    }
    mdl_VBAZettelwart::objAddInDoc.reset();
}

void BM_ResortByHeading(benchmark::State& state) {
    EventLoopPlatform platform;
    platform::PlatformScope scope(platform.fake);
    auto document = docAddIn::create();
    document->show();
    mdl_VBAZettelwart::objAddInDoc = document;
    const auto rows = static_cast<std::int32_t>(state.range(0));
    for (std::int32_t i = 0; i < rows; ++i) {
        std::u16string modul = u"Modul" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                               std::u16string(1, static_cast<char16_t>(u'a' + (i / 26) % 26));
        std::u16string proc = u"Prozedur" + std::u16string(1, static_cast<char16_t>(u'a' + (i * 7) % 26));
        std::u16string todo = u"Text " + std::u16string(1, static_cast<char16_t>(u'a' + (i * 13) % 26));
        std::int32_t zeile = (i * 7919) % 100000 + 1;
        document->ErgebnisAnzeigeAddIn(modul, proc, todo, zeile);
    }
    std::int32_t column = 2;
    for (auto _ : state) {
        document->lvwErgebnis_ColumnClick(column);
        QCoreApplication::processEvents();
        column = column % 4 + 1;
    }
    mdl_VBAZettelwart::objAddInDoc.reset();
}

}  // namespace

BENCHMARK(BM_RefreshInWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScanWithoutWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ResortByHeading)->Arg(50000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
