// Bad input through vbide::loadProject: always a LoadError naming the file,
// one line, never a crash.

#include "load_error.h"
#include "ovba_compressor.h"
#include "project_loader.h"
#include "sample_projects.h"
#include "temp_folder.h"
#include "text_codec.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace office_test;

// One row of the table below. `name` becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores; `file` is the name the document gets in the temporary
// folder.
struct BadInput {
    const char* name;
    const char* file;
    // A function, so that each document is built when its test runs and not while the table is
    // being registered.
    std::function<std::string()> bytes;
    std::u16string reason;  // part of the reason
};

class BrokenDocument : public TempFolderTest, public testing::WithParamInterface<BadInput> {};

// A load that succeeds is recorded as a failure by FAIL(). An exception other than LoadError is
// not caught here and fails the test as well.
TEST_P(BrokenDocument, IsOneLineNamingTheFile) {
    const std::filesystem::path path = folder / GetParam().file;
    writeFile(path, GetParam().bytes());
    try {
        vbide::loadProject(path);
        FAIL() << "loaded";
    } catch (const vbide::LoadError& e) {
        // Compared as UTF-16, since some of the file names hold umlauts.
        EXPECT_EQ(e.path(), text::fromUtf8(path.string()));
        EXPECT_NE(e.reason().find(GetParam().reason), std::u16string::npos) << e.what();
        // The whole message is checked, not just the reason, so no part of it may bring in a line
        // break.
        EXPECT_EQ(e.message().find_first_of(u"\r\n"), std::u16string::npos) << e.what();
    }
}

class DocumentAccess : public TempFolderTest {};

TEST_F(DocumentAccess, UnreadableDocumentSaysSo) {
    // Permission bits do not stop root from reading, so the load would succeed and the test would
    // fail for no fault of the loader.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const std::filesystem::path path = folder / "Gesperrt.xlsm";
    // A complete, valid document, which leaves the missing permission as the only reason to refuse
    // it.
    writeFile(path, packageOf(compoundFileOf(sampleProject())));
    std::filesystem::permissions(path, std::filesystem::perms::none);
    try {
        vbide::loadProject(path);
        FAIL() << "loaded";
    } catch (const vbide::LoadError& e) {
        EXPECT_EQ(e.reason(), u"Zugriff verweigert");
    }
}

// Returns a fresh sample project with one module altered. Index 1 is the module whose name,
// Modul1, the expected reasons quote, so the sample has to keep it in that place.
TestProject withModule(std::function<void(TestModule&)> change) {
    TestProject project = sampleProject();
    change(project.modules[1]);
    return project;
}

// The project is written as a compound file first, and that file is then wrapped in the package.
std::string xlsm(const TestProject& project) { return packageOf(compoundFileOf(project)); }

// A chunk whose header claims more bytes than the stream holds.
std::string chunkPastTheEnd() { return std::string("\x01\xFF\xBF", 3) + "\x00" "Sub A()"; }
// "Sub" then a copy token reaching 9 bytes back when 3 were produced.
std::string copyTokenTooFarBack() { return std::string("\x01\x05\xB0\x08Sub\x00\x80", 9); }

// Gives the uncompressed dir stream of the sample with a false size in the first record of type
// `id`; the record's data stays as it is. If no such record exists, the stream comes back
// unchanged. A record is a two-byte id, a four-byte size and the data, with numbers stored low
// byte first.
std::string withDirSize(std::uint16_t id, std::uint32_t size) {
    std::string dir = dirStreamOf(sampleProject());
    // The bound keeps a full six-byte header readable at `pos`.
    for (std::size_t pos = 0; pos + 6 <= dir.size();) {
        // Where char is signed, a byte from 0x80 up would turn negative and set all the higher
        // bits, hence the casts to unsigned char.
        const auto found = static_cast<std::uint16_t>(static_cast<unsigned char>(dir[pos]) | (static_cast<unsigned char>(dir[pos + 1]) << 8));
        std::uint32_t length = 0;
        for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(static_cast<unsigned char>(dir[pos + 2 + i])) << (8 * i);
        if (found == id) {
            // Low byte first: 0x7FFFFFF0 is stored as F0 FF FF 7F.
            for (int i = 0; i < 4; ++i) dir[pos + 2 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
            break;
        }
        // The size field of record 0x0009 does not cover all the data behind it, so a fixed 6
        // bytes are skipped instead. From position 100 the next header is at 112; an ordinary
        // record of size 4 would put it at 110.
        pos += 6 + (found == 0x0009 ? 6 : length);
    }
    return dir;
}

// The rows run from the container inwards: package and compound file, then the dir stream, then
// single modules. `dirBytes` replaces the dir content before it is compressed, while `dirStream`
// replaces the stored stream itself, which is how uncompressed data gets there. The function at
// the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDocument,
    testing::Values(
        BadInput{"WorkbookWithoutMacros", "Ohne.xls", [] { return compoundFileWithoutVba(); }, u"enthält kein VBA-Projekt"},
        BadInput{"PackageWithoutVbaPart", "Ohne.xlsx",
                 [] { return packageOf(compoundFileOf(sampleProject()), {.vbaRelation = false}); },
                 u"enthält kein VBA-Projekt"},
        BadInput{"RelationToAMissingPart", "Lücke.xlsm", [] { return packageOf("", {.vbaPart = false}); },
                 u"vbaProject.bin) fehlt im Paket"},
        BadInput{"ZipWithoutMainDocument", "Archiv.xlsm",
                 [] { return packageOf("", {.vbaRelation = false, .officeDocumentRelation = false}); },
                 u"ist kein Office-Dokument"},
        BadInput{"TextWithOfficeExtension", "Notiz.xlsm", [] { return std::string("Sub A()\r\nEnd Sub\r\n"); },
                 u"ist kein Office-Dokument"},
        BadInput{"EmptyFileWithOfficeExtension", "Leer.doc", [] { return std::string(); }, u"ist kein Office-Dokument"},
        BadInput{"TruncatedCompoundFile", "Kurz.xls",
                 [] { return compoundFileOf(sampleProject(), Layout::ExcelStorage).substr(0, 700); }, u"beschädigt"},
        BadInput{"CompoundFileCutAtASectorBoundary", "Kurz2.xls",
                 [] { return compoundFileOf(sampleProject(), Layout::ExcelStorage).substr(0, 2048); },
                 u"Verbunddatei beschädigt oder abgeschnitten"},
        BadInput{"CompoundSignatureOnly", "Kopf.doc",
                 [] { return std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(200, '\xFF'); },
                 u"Verbunddatei beschädigt"},
        BadInput{"TruncatedZip", "Kurz.xlsm",
                 [] { const std::string z = xlsm(sampleProject()); return z.substr(0, z.size() / 2); },
                 u"ZIP-Paket beschädigt"},
        BadInput{"ZipSignatureThenGarbage", "Müll.xlsm", [] { return std::string("PK\x03\x04", 4) + std::string(3000, 'x'); },
                 u"ZIP-Paket beschädigt"},
        BadInput{"VbaPartIsNoCompoundFile", "Falsch.xlsm", [] { return packageOf("kein Verbund"); },
                 u"Verbunddatei beschädigt"},
        BadInput{"DirRecordSizeLies", "Dir.xlsm",
                 [] { TestProject p = sampleProject(); p.dirBytes = withDirSize(0x001A, 0x7FFFFFF0u); return xlsm(p); },
                 u"dir-Stream beschädigt"},
        BadInput{"DirStreamNotCompressed", "Dir2.xlsm",
                 [] { TestProject p = sampleProject(); p.dirStream = dirStreamOf(p); return xlsm(p); },
                 u"Stream „VBA/dir“: komprimierte Daten beschädigt"},
        BadInput{"ChunkPointsOutsideItsData", "Block.xlsm",
                 [] { return xlsm(withModule([](TestModule& m) { m.streamBytes = chunkPastTheEnd(); })); },
                 u"Modul „Modul1“: komprimierte Daten beschädigt"},
        BadInput{"CopyTokenOffsetPastProduced", "Token.xlsm",
                 [] { return xlsm(withModule([](TestModule& m) { m.streamBytes = copyTokenTooFarBack(); })); },
                 u"vor den Blockanfang"},
        BadInput{"TextOffsetPastStreamEnd", "Offset.xlsm",
                 [] {
                     TestProject p = sampleProject();
                     // The dir stream comes from a project whose module has 100000 bytes ahead of
                     // its text, but the module streams are still those of the plain sample. The
                     // recorded offset thus points far behind the end of the real stream.
                     p.dirBytes = dirStreamOf(withModule([](TestModule& m) { m.pcodeBytes = 100000; }));
                     return xlsm(p);
                 },
                 u"Quelltext-Offset hinter dem Stream-Ende"},
        BadInput{"ModuleStreamMissing", "Fehlt.xlsm",
                 [] { TestProject p = sampleProject(); p.dirBytes = dirStreamOf(withModule([](TestModule& m) { m.streamName = "Weg"; })); return xlsm(p); },
                 u"Stream „VBA/Weg“ fehlt"},
        BadInput{"DuplicateModuleNames", "Doppelt.xlsm",
                 [] {
                     TestProject p = sampleProject();
                     // A copy, not a reference, because push_back may move the vector's elements.
                     TestModule twin = p.modules[1];
                     // Differs from Modul1 in letter case only, which must still count as the same
                     // name.
                     twin.name = "MODUL1";
                     // A stream of its own leaves the name as the only thing the two modules share
                     // wrongly.
                     twin.streamName = "Zwilling";
                     p.modules.push_back(twin);
                     return xlsm(p);
                 },
                 u"„MODUL1“ kommt doppelt vor"}),
    [](const testing::TestParamInfo<BadInput>& p) { return std::string(p.param.name); });

}  // namespace
