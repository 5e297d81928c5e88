#pragma once
// Test support: VBA storages and documents written with libgsf's writers,
// so the reader meets the edge cases real documents rarely show.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace office_test {

enum class Kind { Standard, Class, Document, Form };

struct TestModule {
    std::string name;                  // in the project code page
    std::optional<std::u16string> unicodeName;  // MODULENAMEUNICODE, when set
    std::string source;                // in the project code page, attribute lines included
    Kind kind = Kind::Standard;
    std::set<std::size_t> rawChunks;   // chunks of the source stored uncompressed
    std::size_t pcodeBytes = 37;       // what precedes the source in the module stream
    std::optional<std::string> streamBytes;  // replaces the whole module stream
    std::string streamName;            // empty: the name
};

struct TestProject {
    std::string name = "VBAProject";
    std::uint16_t codePage = 1252;
    std::vector<TestModule> modules;
    std::string projectLines;              // extra lines of PROJECT before its first section
    bool projectStream = true;
    std::optional<std::string> dirBytes;   // replaces the decompressed dir stream
    std::optional<std::string> dirStream;  // replaces the stored (compressed) dir stream
};

// The decompressed dir stream of `project`, with every record the editor writes.
std::string dirStreamOf(const TestProject& project);

enum class Layout { Root, ExcelStorage, WordStorage };
// A compound file: at the root (a vbaProject.bin part), or below
// _VBA_PROJECT_CUR or Macros as in .xls and .doc files.
std::string compoundFileOf(const TestProject& project, Layout layout = Layout::Root);
// A compound file without a VBA project (a workbook stream only).
std::string compoundFileWithoutVba();

struct PackageOptions {
    bool vbaRelation = true;        // the document's relationship to vbaProject.bin
    bool officeDocumentRelation = true;
    bool vbaPart = true;            // xl/vbaProject.bin itself
};
// An OOXML workbook holding `vbaProjectBin` as xl/vbaProject.bin.
std::string packageOf(const std::string& vbaProjectBin, const PackageOptions& options = {});

void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace office_test
