// Writes the fuzzer's seed corpus (fuzz/corpus) when ZW_WRITE_FUZZ_CORPUS is
// set; otherwise there is nothing to do.

#include "ovba_compressor.h"
#include "sample_projects.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace office_test;

TEST(SeedCorpus, Write) {
    // GTEST_SKIP returns from the test, so an ordinary run creates no folder and writes no file.
    if (!std::getenv("ZW_WRITE_FUZZ_CORPUS")) GTEST_SKIP() << "ZW_WRITE_FUZZ_CORPUS not set";
    const std::filesystem::path dir(ZW_FUZZ_CORPUS_DIR);
    std::filesystem::create_directories(dir);

    TestProject project = sampleProject();
    writeFile(dir / "project-root.cfb", compoundFileOf(project));
    writeFile(dir / "project-excel.cfb", compoundFileOf(project, Layout::ExcelStorage));

    TestProject chunks;
    std::string text;
    // At least 8292 bytes, so chunk 1 is full and may be stored raw below.
    for (int i = 0; text.size() < 4096 * 2 + 100; ++i) text += "Debug.Print \"Zeile " + std::to_string(i) + "\"\r\n";
    std::string noise(4096, '\0');
    // Computed from the index rather than drawn at random, so writing the corpus again gives the
    // same bytes.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u) >> 3);
    chunks.modules = {makeModule("Lang", moduleSource("Lang", text)), makeModule("Rauschen", noise + "\r\n", Kind::Class)};
    chunks.modules[0].rawChunks = {1};
    writeFile(dir / "chunks.cfb", compoundFileOf(chunks, Layout::WordStorage));

    // The run of 'a' makes the compressor emit a copy that overlaps its own output.
    const std::string source = moduleSource("Modul1", "Sub A()\r\n    ' ToDo: aaaaaaaaaaaaaaaaaaaa\r\nEnd Sub\r\n");
    // Each .bin file has a leading byte of its own, 0 to 4, in front of the data. It is added as a
    // char because a "\x00" literal would count as an empty string.
    writeFile(dir / "container.bin", '\x00' + compressContainer(source));
    writeFile(dir / "dir.bin", '\x01' + dirStreamOf(project));
    writeFile(dir / "project-text.bin", std::string("\x02\xE4\x04", 3) + "Module=Modul1\r\nClass=Kunde\r\n[Workspace]\r\n");
    // The same dir stream as in dir.bin, this time inside a compressed container.
    writeFile(dir / "dir-compressed.bin", '\x03' + compressContainer(dirStreamOf(project)));
    writeFile(dir / "roundtrip.bin", '\x04' + source + source);
}

}  // namespace
