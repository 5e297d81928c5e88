#include "cli_run.h"
#include "scan_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

const std::string kExample = std::string(ZW_SOURCE_DIR) + "/examples/Beispielprojekt";
const std::string kTsvHeader = "Modul\tProzedur\tToDo\tZeile\tDatei\tDateizeile\tSpalte\tMarker\n";


TEST_F(ScanCli, ExampleProjectInExportLayoutWithSummaryOnStderr) {
    const CliResult r = runCli({"scan", kExample});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // rfind with position 0 can match only at the start, so the result 0 means that the output
    // begins with this text.
    EXPECT_EQ(r.out.rfind(
              "Modul: DieseArbeitsmappe\n    Prozedur: Workbook_Open (Zeile 2)\n"
              "        ToDo: Startmeldung entfernen, bevor die Mappe ausgeliefert wird\n\n"
              "Modul: Kunde\n    Prozedur: Name (Zeile 10)\n",
              0),
              0u) << r.out;
    // Hits outside any procedure are listed under the name Deklaration.
    EXPECT_NE(r.out.find("    Prozedur: Deklaration (Zeile 2)\n        ToDo: Konstanten in eine eigene Tabelle "
                         "auslagern\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("ToDo: Begrüßung übersetzen"), std::string::npos);  // UTF-8 on the terminal
    EXPECT_EQ(r.out.find("kein Kommentar"), std::string::npos);
    // regex_match must cover all of standard error, so an additional message fails the test. The
    // pattern for the duration allows any run under ten seconds.
    EXPECT_TRUE(std::regex_match(r.err, std::regex("9 ToDos in 4 Objekten gefunden\\.\nDauer: 00:0\\d\n"))) << r.err;
}

TEST_F(ScanCli, FirstUseWritesTheDefaultsAndOverridesStayOutOfTheStore) {
    const CliResult r = runCli({"scan", "--word", "todo:", "--ignore-case", kExample});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("ToDo: klein geschrieben"), std::string::npos);
    EXPECT_NE(registry().find("ToDoSuchwort=ToDo:"), std::string::npos) << registry();
    EXPECT_NE(registry().find("CaseSensitiv=1"), std::string::npos) << registry();
}

TEST_F(ScanCli, StoredOptionsAreUsed) {
    storeOptions("FIXME", "0");
    module("a.bas", "Attribute VB_Name = \"A\"\r\n' fixme jetzt\r\n' ToDo: nicht\r\n");
    const CliResult r = runCli({"scan", "--format", "tsv", (folder / "projekt").string()});
    EXPECT_EQ(r.out, kTsvHeader + "A\tDeklaration\tjetzt\t1\t" + (folder / "projekt" / "a.bas").string() + "\t2\t3\tFIXME\n")
        << r.err;
}

TEST_F(ScanCli, AnErrorReportMakesTheResultIncomplete) {
    fs::create_directories(folder / "config" / "kx-vba-zettelwart");
    // The value ja cannot be read as the number this option needs, which leads to error 13.
    std::ofstream(folder / "config" / "kx-vba-zettelwart" / "registry.ini")
        << "[HKEY_CURRENT_USER]\nSoftware\\VB%20and%20VBA%20Program%20Settings\\Brennholt-Tools\\"
           "KX%20VBA-Zettelwart\\CaseSensitiv=ja\n";
    const CliResult r = runCli({"scan", "--fail-on-todos", kExample});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Ein Fehler ist aufgetreten: \nModul mdl_Optionen\nProzedur: OptionenLesen\nFehler-Nr.: 13\n"
                         "Typen unverträglich\n"),
              std::string::npos)
        << r.err;
}

TEST_F(ScanCli, JsonAndTsvFormats) {
    module("a.bas", "Attribute VB_Name = \"A\"\r\nSub S()\r\n' ToDo: \"zitiert\"\ttab \\ ende\r\nEnd Sub\r\n");
    const CliResult json = runCli({"scan", "--format", "json", (folder / "projekt").string()});
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
    ASSERT_EQ(rows.size(), 1) << json.out;
    const QJsonObject hit = rows[0].toObject();
    // QJsonObject returns its keys sorted, so this checks which fields exist and not their order
    // in the output.
    EXPECT_EQ(hit.keys(), (QStringList{"datei", "dateizeile", "marker", "modul", "prozedur", "spalte", "todo", "zeile"}));
    EXPECT_EQ(hit["todo"].toString(), QString::fromUtf8("\"zitiert\"\ttab \\ ende"));
    // The line must be a JSON number. A string "2" would pass no isDouble check, while toInt alone
    // would just give 0 for it.
    EXPECT_TRUE(hit["zeile"].isDouble());
    EXPECT_EQ(hit["zeile"].toInt(), 2);
    const CliResult tsv = runCli({"scan", "--format", "tsv", (folder / "projekt").string()});
    // A raw tab would split the row into one column too many, so it is written as \t and a
    // backslash is doubled to keep the two apart. Quotation marks stay as they are.
    EXPECT_EQ(tsv.out, kTsvHeader + "A\tS\t\"zitiert\"\\ttab \\\\ ende\t2\t" + (folder / "projekt" / "a.bas").string() +
                           "\t3\t3\tToDo:\n");
}

TEST_F(ScanCli, OutputFileIsTheExportFile) {
    // The literal is split after the byte FC because a hex escape takes in every hex digit that
    // follows, and the f of fen is one.
    module("a.bas", "Attribute VB_Name = \"A\"\r\n' ToDo: pr\xFC" "fen\r\n");
    const fs::path target = folder / "ToDos.txt";
    std::ofstream(target) << "altes Zeug, das ersetzt wird, nicht angehängt";
    const CliResult r = runCli({"scan", "--output", target.string(), (folder / "projekt").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::ifstream in(target, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The file differs from the terminal output: lines end with CR LF, and ü stays the single byte
    // FC instead of becoming UTF-8.
    EXPECT_EQ(bytes.str(), "Modul: A\r\n    Prozedur: Deklaration (Zeile 1)\r\n        ToDo: pr\xFC" "fen\r\n\r\n");
    const CliResult bad = runCli({"scan", "--output", (folder / "fehlt" / "x.txt").string(), kExample});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find((folder / "fehlt" / "x.txt").string() + ": Pfad nicht gefunden"), std::string::npos)
        << bad.err;
}

TEST_F(ScanCli, SortByLineTextDescending) {
    module("a.bas", "Attribute VB_Name = \"A\"\r\n" + std::string(8, '\n') + "' ToDo: neun\r\n" +
                        std::string(90, '\n') + "' ToDo: hundert\r\n");
    const CliResult r = runCli({"scan", "--format", "tsv", "--sort", "zeile", "--descending",
                                (folder / "projekt").string()});
    const std::string file = (folder / "projekt" / "a.bas").string();
    // The column is sorted as text, where "9" comes after "100". Descending order therefore puts 9
    // first; a numeric order would put 100 first.
    EXPECT_EQ(r.out, kTsvHeader + "A\tDeklaration\tneun\t9\t" + file + "\t10\t3\tToDo:\nA\tDeklaration\thundert\t100\t" +
                         file + "\t101\t3\tToDo:\n")
        << r.err;
}

TEST_F(ScanCli, ExitCodes) {
    module("leer.bas", "Attribute VB_Name = \"Leer\"\r\nOption Explicit\r\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string errPart;
    };
    const Case cases[] = {
        {{"scan", "--fail-on-todos", kExample}, 1, "9 ToDos"},
        {{"scan", "--fail-on-todos", (folder / "projekt").string()}, 0, "Keine ToDos gefunden."},
        {{"scan", (folder / "nichts").string()}, 2, (folder / "nichts").string() + ": Datei oder Ordner nicht gefunden"},
        {{"scan", "--sort", "spalte", kExample}, 2, "unbekannte Spalte"},
        {{"scan", "--bunt", kExample}, 2, "unbekannte Option \"--bunt\""},
        {{"scan"}, 2, "es fehlt ein Projekt"},
        {{"scan", "--word"}, 2, "erwartet einen Wert"},
        {{"prüfen"}, 2, "unbekannter Befehl"},
    };
    for (const auto& c : cases) {
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    }
}

TEST_F(ScanCli, BadProjectDoesNotStopTheOthers) {
    // The missing project comes first, so the example is listed only if the run goes on after the
    // error.
    const CliResult r = runCli({"scan", "--format", "tsv", (folder / "fehlt").string(), kExample});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("Kunde\tName\tLänge des Namens begrenzen\t10"), std::string::npos);
    EXPECT_NE(r.err.find("9 ToDos in 4 Objekten gefunden."), std::string::npos);
}

TEST_F(ScanCli, PathsThatAreNoUtf8AreReadAsGiven) {
    // A lone byte E9 is not valid UTF-8. The file must still be opened under its exact bytes, so
    // the path may not pass through a lossy conversion on its way.
    const fs::path file = module("einzeln\xe9.bas", "Attribute VB_Name = \"E\"\r\n' ToDo: gefunden\r\n");
    const CliResult r = runCli({"scan", "--format", "tsv", file.string(), (folder / "fehlt\xe9").string()});
    EXPECT_NE(r.out.find("\nE\tDeklaration\tgefunden\t1\t"), std::string::npos) << r.out;
    // In the message the invalid byte appears as EF BF BD, the UTF-8 form of the replacement
    // character, which keeps standard error valid UTF-8.
    EXPECT_NE(r.err.find((folder / "fehlt").string() + "\xEF\xBF\xBD: Datei oder Ordner nicht gefunden"), std::string::npos)
        << r.err;
}

TEST_F(ScanCli, Help) {
    const CliResult r = runCli({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.rfind("Aufruf: zettelwart scan", 0), 0u);
}

// Nothing of the export reaches the target before all of it is written.
TEST_F(ScanCli, AFullDiskKeepsTheOldOutputFile) {
    // A run without settings writes the defaults first. Storing them beforehand keeps that write
    // away from the size limit, so the export is what meets it.
    storeOptions("ToDo:", "1");
    const fs::path target = folder / "ToDos.txt";
    const std::string old(28 * 1024, 'a');
    std::ofstream(target, std::ios::binary) << old;
    // A file size limit, inherited by the scanner, stands in for a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, which a started program inherits, a write past the limit fails with an
    // error instead of ending the process. The old limit is kept so that the test process can go
    // back to it.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
    // limit, but could not raise a lowered hard limit.
    rlimit small = saved;
    small.rlim_cur = 400;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const CliResult r = runCli({"scan", "--output", target.string(), kExample});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(target.string() + ": Datenträger voll"), std::string::npos) << r.err;
    std::ifstream in(target, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The old 28 KiB were written before the limit was set and must survive unchanged.
    EXPECT_EQ(bytes.str(), old);
    // Two entries also mean that no half-written temporary file was left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << "config and ToDos.txt";
}

// A FIFO as the settings file neither blocks the scan nor empties the word.
TEST_F(ScanCli, AnUnusableSettingsFileIsNamedAndTheDefaultsAreUsed) {
    const fs::path settings = folder / "config" / "kx-vba-zettelwart" / "registry.ini";
    fs::create_directories(settings.parent_path());
    // Opening a FIFO for reading normally waits for a writer, and there is none here. A scanner
    // that opened it without checking the file type could hang.
    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    const CliResult r = runCli({"scan", kExample});
    EXPECT_EQ(r.exitCode, 2) << "an error report makes the result incomplete";
    EXPECT_NE(r.out.find("ToDo: Startmeldung entfernen"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Fehler beim Zugriff auf Pfad/Datei: „" + settings.string() + "“ ist keine reguläre Datei"),
              std::string::npos)
        << r.err;
    // All 9 hits are found, so the search used the default word and not an empty one.
    EXPECT_NE(r.err.find("9 ToDos in 4 Objekten gefunden."), std::string::npos) << r.err;
}

}  // namespace

namespace {

// A project large enough to be searched on several threads: components
// named against their file order, hits in procedures, in declarations,
// behind continued lines and (not hits) inside strings.
void writeSpreadProject(const fs::path& project) {
    fs::create_directories(project);
    for (int file = 0; file < 80; ++file) {
        std::ofstream out(project / ("m" + std::to_string(file) + ".bas"), std::ios::binary);
        // The numbers run against each other: m0.bas is K79, m76.bas is K3 and m79.bas is K0.
        // Sorting by component therefore has to reverse the order of the files.
        out << "Attribute VB_Name = \"K" << (79 - file) % 80 << "\"\r\n' ToDo: oben " << file << "\r\n";
        for (int proc = 0; proc < 10; ++proc) {
            // Each procedure has three hits: behind code, on the continued comment line, and
            // below. Procedures 0, 3, 6 and 9 also carry an Attribute line, which pushes file
            // lines and code lines further apart. The product file * proc repeats often, as in
            // "unten 0", and so gives equal texts to sort.
            out << "Public Sub P" << proc << "()\r\n"
                << "    x = \"ToDo: kein Treffer\" ' ToDo: hinter Code " << proc << "\r\n"
                << "    ' Anfang _\r\n    ToDo: fortgesetzt\r\n"
                << (proc % 3 == 0 ? "Attribute P.VB_Description = \"d\"\r\n" : "")
                << "    y = 1\r\n    ' ToDo: unten " << file * proc << "\r\nEnd Sub\r\n\r\n";
        }
    }
}

}  // namespace

TEST_F(ScanCli, ASearchSpreadOverCoresGivesWhatOneCoreGives) {
    const fs::path project = folder / "gross";
    writeSpreadProject(project);
    const auto scanOn = [&](bool oneCore, std::vector<std::string> arguments) {
        std::vector<std::string> words;
        // taskset ties the scanner to CPU 0, which gives the run on one core to compare with.
        if (oneCore) words = {"/usr/bin/taskset", "-c", "0"};
        words.push_back(ZW_CLI_BINARY);
        words.push_back("scan");
        words.insert(words.end(), arguments.begin(), arguments.end());
        words.push_back(project.string());
        words.push_back(kExample);
        const std::string out = (folder / "out").string(), err = (folder / "err").string();
        EXPECT_EQ(runProgram(words, out, err), 0);
        std::ifstream outFile(out, std::ios::binary), errFile(err, std::ios::binary);
        std::stringstream both;
        // The separator keeps text from moving unnoticed between the two streams, and lets the
        // failure message below cut out the part from standard error.
        both << outFile.rdbuf() << "--\n" << errFile.rdbuf();
        return std::regex_replace(both.str(), std::regex("Dauer: [0-9:]+"), "Dauer");
    };
    // Each set needs at least two words, because the checks read arguments[0] and arguments[1].
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--format", "tsv"}, {"--format", "json", "--sort", "todo"}, {"--word", "ToDo", "--ignore-case"}}) {
        const std::string spread = scanOn(false, arguments);
        EXPECT_EQ(spread, scanOn(true, arguments)) << arguments[0] << ' ' << arguments[1];
        // Each module has 1 + 10 * 3 = 31 hits, so 80 modules have 2480, and the 9 of the example
        // make 2489. The 84 objects are 80 + 4.
        if (arguments[1] == "tsv") {
            // 80 modules: one above, and per procedure one behind code, one continued and one
            // below; then the example's 9.
            EXPECT_NE(spread.find("2489 ToDos in 84 Objekten"), std::string::npos) << spread.substr(spread.rfind("--"));
        }
    }
}

TEST_F(ScanCli, AProjectThatFailsToLoadAfterItsHitsWereFoundAddsNothing) {
    // Its components are searched and taken in while it loads; the last
    // file then names a component a second time.
    const fs::path failing = folder / "doppelt";
    writeSpreadProject(failing);
    fs::create_directories(failing / "zz");
    // The name k3 clashes with K3 from m76.bas, so component names are compared without regard to
    // case.
    std::ofstream(failing / "zz" / "nochmal.bas", std::ios::binary) << "Attribute VB_Name = \"k3\"\r\n' ToDo: x\r\n";
    const fs::path good = folder / "gut";
    // The good project has the same components and hits as the failing one. Rows left over from
    // the failed load would show up as additional lines.
    writeSpreadProject(good);
    for (const auto& format : {"tsv", "json"}) {
        const CliResult without = runCli({"scan", "--format", format, kExample, good.string()});
        const CliResult with = runCli({"scan", "--format", format, kExample, failing.string(), good.string()});
        EXPECT_EQ(with.exitCode, 2);
        EXPECT_EQ(with.out, without.out) << format;
        const std::string error = "zettelwart: " + (failing / "zz" / "nochmal.bas").string() +
                                  ": Komponentenname „k3“ kommt doppelt vor (auch in " +
                                  (failing / "m76.bas").string() + ")\n";
        // The error comes first, and the rest equals the run without the failing project. Its hits
        // must therefore be missing from the totals too.
        EXPECT_EQ(std::regex_replace(with.err, std::regex("Dauer: [0-9:]+"), "Dauer"),
                  error + std::regex_replace(without.err, std::regex("Dauer: [0-9:]+"), "Dauer"));
    }
}

// Where no row is read again once its text is made, the scan keeps less of
// the rows (one row for all of a component's in the order by Modul); with
// a baseline written every row is kept whole. Both must print alike, also
// where equal component names of two projects meet in the order.
TEST_F(ScanCli, RowsKeptOrNotPrintAlike) {
    const fs::path spread = folder / "verteilt";
    writeSpreadProject(spread);
    const fs::path again = folder / "nochmal";
    writeSpreadProject(again);
    // Hits in a row with equal texts in a column, and two on one line.
    const fs::path same = folder / "gleich";
    fs::create_directories(same);
    for (int file = 0; file < 3; ++file) {
        std::ofstream out(same / ("g" + std::to_string(file) + ".bas"), std::ios::binary);
        out << "Attribute VB_Name = \"G" << file << "\"\r\n' ToDo: gleich\r\n' ToDo: gleich\r\n";
        // The first line of this procedure has two hits, and the text of the first runs on over
        // the second. The next line has the same text as the second hit.
        out << "Sub A()\r\n    ' ToDo: gleich ' ToDo: gleich\r\n    ' ToDo: gleich\r\nEnd Sub\r\n";
        out << "Sub B()\r\n    ' ToDo: anders\r\n    ' ToDo: gleich\r\nEnd Sub\r\n";
    }
    const std::string baseline = (folder / "baseline.txt").string();
    const auto withoutDuration = [](const std::string& err) {
        return std::regex_replace(err, std::regex("Dauer: [0-9:]+"), "Dauer");
    };
    for (const auto& options : std::vector<std::vector<std::string>>{
             {"--format", "text"}, {"--format", "json"}, {"--format", "tsv"}, {"--format", "grep"},
             {"--format", "github"}, {"--descending", "--word", "ToDo:", "--word", "Anfang"},
             {"--format", "tsv", "--sort", "prozedur"}, {"--format", "json", "--sort", "todo", "--descending"},
             {"--format", "json", "--sort", "zeile"}, {"--format", "tsv", "--sort", "zeile", "--descending"},
             {"--format", "grep", "--sort", "prozedur", "--descending"}, {"--format", "github", "--sort", "todo"},
             {"--format", "text", "--sort", "zeile", "--word", "ToDo:", "--word", "Anfang"}}) {
        std::vector<std::string> arguments{"scan"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        // The example path is wrapped in fs::path because the elements of a braced list in a
        // range-for must share one type.
        for (const fs::path& project : {spread, fs::path(kExample), again, same}) arguments.push_back(project.string());
        std::vector<std::string> keeping = arguments;
        // The options go in right after scan. Writing a baseline leaves out no hits, so the two
        // runs may differ only in how they keep their rows.
        keeping.insert(keeping.begin() + 1, {"--write-baseline", baseline});
        const CliResult lean = runCli(arguments);
        const CliResult whole = runCli(keeping);
        const std::string what = options[0] + ' ' + options[1];
        EXPECT_EQ(lean.exitCode, 0) << what;
        // The form of mismatch with four iterators also stops at the end of the shorter text. The
        // outputs are equal only if both ends are reached; otherwise the message shows up to 200
        // bytes of each from the first difference.
        const auto [leanEnd, wholeEnd] = std::mismatch(lean.out.begin(), lean.out.end(), whole.out.begin(), whole.out.end());
        EXPECT_TRUE(leanEnd == lean.out.end() && wholeEnd == whole.out.end())
            << what << ": from byte " << (leanEnd - lean.out.begin()) << " \"" << std::string(leanEnd, lean.out.end()).substr(0, 200)
            << "\" against \"" << std::string(wholeEnd, whole.out.end()).substr(0, 200) << '"';
        EXPECT_EQ(withoutDuration(lean.err), withoutDuration(whole.err)) << what;
    }
}
