// Throughput of reading every module of VBA-JSON-Specs.xlsm, counted in
// bytes of decompressed source (bytes_per_second).

#include "compound_file.h"
#include "gsf_support.h"
#include "project_loader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

namespace {

const std::filesystem::path kWorkbook = std::filesystem::path(ZW_FIXTURES_DIR) / "office" / "VBA-JSON-Specs.xlsm";

// xl/vbaProject.bin of the workbook, read once.
std::string vbaPart() {
    vbide::office::gsf::ensureInitialised();
    GError* error = nullptr;
    vbide::office::gsf::Ref<GsfInput> file(gsf_input_stdio_new(kWorkbook.c_str(), &error));
    // One error pointer serves both opens, and GLib wants it null on entry, so it is cleared in
    // between. Failure is detected by the empty handle instead.
    vbide::office::gsf::clearError(error);
    if (!file) throw std::runtime_error("cannot open " + kWorkbook.string());
    vbide::office::gsf::Ref<GsfInfile> zip(gsf_infile_zip_new(file.get(), &error));
    vbide::office::gsf::clearError(error);
    if (!zip) throw std::runtime_error("not a zip: " + kWorkbook.string());
    // The part is looked up by nested names, "xl" and then "vbaProject.bin"; the nullptr ends the
    // variable argument list.
    vbide::office::gsf::Ref<GsfInput> part(gsf_infile_child_by_vname(zip.get(), "xl", "vbaProject.bin", nullptr));
    if (!part) throw std::runtime_error("no xl/vbaProject.bin");
    return vbide::office::gsf::readAll(part.get(), u"vbaProject.bin", std::size_t{64} << 20);
}

std::size_t sourceBytes(const vbide::office::VbaProject& project) {
    std::size_t bytes = 0;
    for (const auto& module : project.modules) bytes += module.source.size();  // code page 1252: one byte per unit
    return bytes;
}

void BM_StorageReader(benchmark::State& state) {
    const std::string part = vbaPart();
    // Reading the workbook and counting the bytes happen before the loop, so the timed work is the
    // parse from memory, plus letting go of the project at the end of each pass.
    const std::size_t bytes = sourceBytes(*vbide::office::readCompoundFileBytes(part));
    for (auto _ : state) {
        auto project = vbide::office::readCompoundFileBytes(part);
        benchmark::DoNotOptimize(project);
    }
    // Each pass counts as the same number of source bytes: 100 passes over 200000 bytes are
    // reported as 20000000.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["source_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StorageReader)->Unit(benchmark::kMicrosecond);

void BM_LoadProject(benchmark::State& state) {
    // Uses the same byte count as BM_StorageReader, so the two rates can be compared directly,
    // although each pass here starts from the workbook path.
    const std::size_t bytes = sourceBytes(*vbide::office::readCompoundFileBytes(vbaPart()));
    for (auto _ : state) {
        auto project = vbide::loadProject(kWorkbook);
        benchmark::DoNotOptimize(project);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
