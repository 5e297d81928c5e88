// Loading a folder of module files into the object model, and scanning all
// of its components for ToDos, measured separately.
//
// The project: --project=DIR or ZW_BENCH_PROJECT; otherwise one generated
// into a temporary folder with --modules=N --lines=N --markers=N --seed=N
// (or ZW_BENCH_MODULES, ZW_BENCH_LINES, ZW_BENCH_MARKERS, ZW_BENCH_SEED);
// default 200 modules, 100000 lines, 5000 markers.
#include "fake_platform.h"
#include "headless_results_document.h"
#include "mdl_ErgebnisAnzeige.h"
#include "mdl_FindeToDos.h"
#include "mdl_Optionen.h"
#include "project_generator.h"
#include "project_loader.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// main fills these three before RunSpecifiedBenchmarks starts, because the benchmark functions
// take no arguments of their own. Afterwards they are only read.
fs::path gProject;
std::int64_t gBytes = 0;
std::int64_t gLines = 0;

// Walks all subfolders and adds up just those files for which moduleKindOf yields a kind, so that
// other files in the folder do not inflate the bytes-per-second figures.
std::int64_t countBytes(const fs::path& folder) {
    std::int64_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && vbide::moduleKindOf(entry.path())) {
            bytes += static_cast<std::int64_t>(entry.file_size());
        }
    }
    return bytes;
}

// Takes the line count from the loaded components rather than from the files, so it is the number
// of lines the code modules report.
std::int64_t countLines(vbide::MemoryVBProject& project) {
    std::int64_t lines = 0;
    for (const auto& component : project.components()) lines += component->CodeModule()->CountOfLines();
    return lines;
}

// The scan as the command line runs it: options from the (fake) store, a
// headless results document, every component in order.
struct ScanEnvironment {
    // The order of these members matters: the scope refers to the fake, so the fake must be built
    // before it and destroyed after it. Both stand before the constructor body runs OptionenLesen.
    platform::FakePlatform fake;
    platform::PlatformScope scope{fake};
    std::shared_ptr<results::HeadlessResultsDocument> document = std::make_shared<results::HeadlessResultsDocument>();

    ScanEnvironment() {
        mdl_Optionen::OptionenLesen();
        mdl_VBAZettelwart::objAddInDoc = document;
    }
    // Drops the global reference, so that the document does not outlive the benchmark through
    // objAddInDoc.
    ~ScanEnvironment() { mdl_VBAZettelwart::objAddInDoc.reset(); }

    void scan(vbide::MemoryVBProject& project) {
        document->list.clear();
        document->counters.strLetzteVBC.clear();
        for (const auto& component : project.VBComponents()->Enumerate()) mdl_FindeToDos::FindToDos(component);
    }
};

// Times the loading together with the release of the project, since the pointer goes out of scope
// inside the timed loop body. DoNotOptimize keeps the otherwise unused result alive for the
// compiler.
void BM_LoadProject(benchmark::State& state) {
    for (auto _ : state) {
        auto project = vbide::loadProject(gProject);
        benchmark::DoNotOptimize(project.get());
    }
    // The total over all iterations, which the library divides by the elapsed time: 10 iterations
    // over 4,000,000 bytes count as 40,000,000.
    state.SetBytesProcessed(state.iterations() * gBytes);
    state.counters["lines"] = static_cast<double>(gLines);
}

// Times the search alone: loading and releasing the project both happen while the clock is paused.
// The environment is shared by all iterations and set up before the first.
void BM_FindToDos(benchmark::State& state) {
    ScanEnvironment environment;
    for (auto _ : state) {
        // A fresh project each time: the procedure map is built on first use.
        state.PauseTiming();
        auto project = vbide::loadProject(gProject);
        state.ResumeTiming();
        environment.scan(*project);
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    // The fake collects messages over all iterations, so one error report in any of them marks the
    // whole benchmark as failed.
    if (!environment.fake.messages.empty()) state.SkipWithError("the scan showed an error report");
    state.SetBytesProcessed(state.iterations() * gBytes);
    // scan clears the list first, so this is the row count of the last iteration, not a sum.
    state.counters["todos"] = static_cast<double>(environment.document->list.rows().size());
}

// Times loading, searching and releasing as one piece, without the pauses of BM_FindToDos, whose
// own cost would otherwise be part of the run.
void BM_LoadAndScan(benchmark::State& state) {
    ScanEnvironment environment;
    for (auto _ : state) {
        auto project = vbide::loadProject(gProject);
        environment.scan(*project);
    }
    state.SetBytesProcessed(state.iterations() * gBytes);
}

// UseRealTime bases the iteration count and the rates on wall-clock time instead of the CPU time
// of the main thread, so time spent waiting for the disk counts too.
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindToDos)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAndScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// A value from the command line wins over the environment variable, and that over the fallback. An
// empty argument such as "--lines=" counts as not given.
std::int64_t setting(std::string_view value, const char* name, std::int64_t fallback) {
    if (value.empty()) {
        const char* env = std::getenv(name);
        if (env == nullptr) return fallback;
        value = env;
    }
    std::int64_t result = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    // The number must fill the whole text: "500" passes, while "500k" stops at the k, and an empty
    // variable or a value beyond 64 bits reports an error. Each of these ends the program with
    // code 2.
    if (error != std::errc{} || end != value.data() + value.size()) {
        std::fprintf(stderr, "zw_scan_benchmark: %s ist keine Zahl\n", std::string(value).c_str());
        std::exit(2);
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    // Initialize takes the library's own --benchmark_ options out of argv, so the loop below sees
    // only what is left and can reject anything it does not know.
    benchmark::Initialize(&argc, argv);
    std::string project;
    std::string modules, lines, markers, seed;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Stores the text behind the prefix and tells whether it matched. The chain below stops at
        // the first match: "--lines=500" fails for project and modules, then puts "500" into
        // lines. The error is reached only when all five fail.
        const auto take = [&](std::string_view prefix, std::string& into) {
            if (!a.starts_with(prefix)) return false;
            into = std::string(a.substr(prefix.size()));
            return true;
        };
        if (!take("--project=", project) && !take("--modules=", modules) && !take("--lines=", lines) &&
            !take("--markers=", markers) && !take("--seed=", seed)) {
            std::fprintf(stderr, "zw_scan_benchmark: unbekanntes Argument \"%s\"\n", argv[i]);
            return 2;
        }
    }
    if (project.empty()) {
        if (const char* env = std::getenv("ZW_BENCH_PROJECT")) project = env;
    }
    // Stays empty when a project was given. The removal at the end relies on this to delete only a
    // folder generated here.
    fs::path generated;
    if (project.empty()) {
        bench::GeneratorSettings settings;
        settings.modules = setting(modules, "ZW_BENCH_MODULES", 200);
        settings.lines = setting(lines, "ZW_BENCH_LINES", 100000);
        settings.markers = setting(markers, "ZW_BENCH_MARKERS", 5000);
        settings.seed = static_cast<std::uint64_t>(setting(seed, "ZW_BENCH_SEED", 1));
        // The process id keeps runs going on side by side out of each other's folders.
        generated = fs::temp_directory_path() / ("zw_scan_benchmark." + std::to_string(::getpid()));
        try {
            bench::generateProject(generated, settings);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zw_scan_benchmark: %s\n", e.what());
            return 1;
        }
        project = generated.string();
    }
    gProject = project;
    try {
        gBytes = countBytes(gProject);
        // Loads the project once outside any measurement, so a folder that cannot be loaded ends
        // here with a message and code 1 instead of inside a benchmark.
        gLines = countLines(*vbide::loadProject(gProject));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zw_scan_benchmark: %s\n", e.what());
        return 1;
    }
    benchmark::AddCustomContext("project", project);
    benchmark::AddCustomContext("project_bytes", std::to_string(gBytes));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!generated.empty()) fs::remove_all(generated);
    return 0;
}
