/*
 * Turns the arguments into a Command in one pass from left to right, or throws UsageError with the
 * text for the user. The first argument decides between help, version and scan; for a scan the
 * rest fills ScanOptions, with valueOf fetching an option's value and columnOf and formatOf
 * translating it. Paths and patterns are kept as typed, and nothing is looked up on disk here. Of
 * repeated options with a single value the last one counts, while words, patterns and projects are
 * collected.
 */
#include "cli_options.h"

#include "text_codec.h"

#include <algorithm>

namespace cli {

// The option names, defaults and value lists here are plain text, not derived from the parser: a
// change to parseCommandLine, columnOf or formatOf has to be repeated here.
const char* const kHelpText =
    "Aufruf: zettelwart scan [OPTIONEN] PROJEKT...\n"
    "\n"
    "Listet die ToDo-Kommentare in VBA-Projekten. PROJEKT ist ein Ordner mit\n"
    "exportierten Moduldateien (.bas, .cls, .frm, auch in Unterordnern), eine\n"
    "einzelne Moduldatei oder ein Office-Dokument mit Makros (.xlsm, .xlsb, .xlam,\n"
    ".docm, .dotm, .pptm, .xls, .doc, ...).\n"
    "\n"
    "Suchwort und Groß-/Kleinschreibung kommen aus den Einstellungen des Add-Ins\n"
    "(beim ersten Aufruf mit \"ToDo:\" und \"beachten\" angelegt).\n"
    "\n"
    "Optionen:\n"
    "  --word TEXT          anderes Suchwort, nur für diesen Lauf; mehrmals angeben\n"
    "                       für mehrere Suchwörter (--word ToDo: --word FIXME)\n"
    "  --ignore-case        Groß-/Kleinschreibung nicht beachten (nur dieser Lauf)\n"
    "  --case-sensitive     Groß-/Kleinschreibung beachten (nur dieser Lauf)\n"
    "  --format FORMAT      text (Standard), json, tsv, grep (DATEI:ZEILE:SPALTE:\n"
    "                       Text), sarif (SARIF 2.1.0) oder github (Anmerkungen\n"
    "                       für GitHub Actions)\n"
    "  --output DATEI       schreibt die Exportdatei (Windows-1252, CR LF) statt\n"
    "                       der Ausgabe auf stdout\n"
    "  --sort SPALTE        modul (Standard), prozedur, todo oder zeile; verglichen\n"
    "                       wird der Text der Spalte\n"
    "  --descending         absteigend sortieren\n"
    "  --exclude MUSTER     Moduldateien auslassen, deren Pfad im Projektordner zum\n"
    "                       Muster passt (* ? [...] innerhalb eines Ordners, **\n"
    "                       über Ordner hinweg; passt es zu einem Ordner, fällt\n"
    "                       alles darin weg); mehrmals angeben für mehrere Muster\n"
    "  --write-baseline DATEI  speichert die gefundenen ToDos als Baseline\n"
    "  --baseline DATEI     lässt ToDos aus, die schon in der Baseline stehen\n"
    "                       (verglichen werden Modul, Suchwort und Text, nicht die\n"
    "                       Zeile; doppelte zählen einzeln)\n"
    "  --fail-on-todos      Rückgabewert 1, wenn ToDos gefunden wurden (mit\n"
    "                       --baseline: nur neue)\n"
    "  -h, --help           diese Hilfe\n"
    "  --version            Versionsnummer\n"
    "\n"
    "Zusammenfassung und Dauer stehen auf stderr.\n"
    "Rückgabewerte: 0 gelaufen, 1 ToDos gefunden (mit --fail-on-todos),\n"
    "2 falscher Aufruf, ein Projekt oder die Baseline war nicht lesbar, ein leeres\n"
    "Suchwort, oder eine Fehlermeldung wurde ausgegeben (das Ergebnis ist dann\n"
    "unvollständig).\n";

namespace {

// Steps i onto the value, so the caller's loop goes on behind it: for scan --format json p and i =
// 1 it returns json and leaves i at 2. The next argument is taken whatever it looks like, a
// leading dash included.
std::string valueOf(const std::vector<std::string>& arguments, std::size_t& i, const std::string& option) {
    if (i + 1 >= arguments.size()) throw UsageError{"Option " + option + " erwartet einen Wert"};
    return arguments[++i];
}

// The numbers follow the order of the row's cells, as in the first four columns of the TSV header.
// Names must match exactly, in lower case.
std::int16_t columnOf(const std::string& name) {
    if (name == "modul") return 0;
    if (name == "prozedur") return 1;
    if (name == "todo") return 2;
    if (name == "zeile") return 3;
    throw UsageError{"unbekannte Spalte für --sort: \"" + name + "\" (modul, prozedur, todo oder zeile)"};
}

OutputFormat formatOf(const std::string& name) {
    if (name == "text") return OutputFormat::Text;
    if (name == "json") return OutputFormat::Json;
    if (name == "tsv") return OutputFormat::Tsv;
    if (name == "grep") return OutputFormat::Grep;
    if (name == "sarif") return OutputFormat::Sarif;
    if (name == "github") return OutputFormat::Github;
    throw UsageError{"unbekanntes Format: \"" + name + "\" (text, json, tsv, grep, sarif oder github)"};
}

}  // namespace

Command parseCommandLine(const std::vector<std::string>& arguments) {
    Command command;
    if (arguments.empty()) throw UsageError{"es fehlt ein Befehl (siehe zettelwart --help)"};
    const std::string& verb = arguments[0];
    // A fresh Command already has the kind Help, so it goes back as it is.
    if (verb == "-h" || verb == "--help" || verb == "help") return command;
    if (verb == "--version") {
        command.kind = Command::Kind::Version;
        return command;
    }
    if (verb != "scan") throw UsageError{"unbekannter Befehl \"" + verb + "\" (siehe zettelwart --help)"};
    command.kind = Command::Kind::Scan;
    ScanOptions& scan = command.scan;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // An empty argument and a lone - count as projects, and after -- so does everything, which
        // lets a path begin with a dash.
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            scan.projects.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "-h" || a == "--help") {
            // Help leaves the scan at once, without asking for a project, but a mistake further
            // left has already thrown: scan --sort x --help is an error.
            command.kind = Command::Kind::Help;
            return command;
        } else if (a == "--word") {
            std::u16string word = text::fromUtf8(valueOf(arguments, i, a));
            if (word.empty()) throw UsageError{"leeres Suchwort für --word: eine Suche nach nichts findet nichts"};
            if (std::find(scan.words.begin(), scan.words.end(), word) == scan.words.end()) {
                scan.words.push_back(std::move(word));
            }
        } else if (a == "--ignore-case") {
            // Stays unset when neither case option is given, which is distinct from false; with
            // both, the later one counts.
            scan.caseSensitive = false;
        } else if (a == "--case-sensitive") {
            scan.caseSensitive = true;
        } else if (a == "--format") {
            scan.format = formatOf(valueOf(arguments, i, a));
        } else if (a == "--output") {
            scan.outputFile = valueOf(arguments, i, a);
        } else if (a == "--sort") {
            scan.sortColumn = columnOf(valueOf(arguments, i, a));
        } else if (a == "--descending") {
            scan.descending = true;
        } else if (a == "--exclude") {
            scan.excludes.push_back(valueOf(arguments, i, a));
        } else if (a == "--baseline") {
            scan.baseline = valueOf(arguments, i, a);
        } else if (a == "--write-baseline") {
            scan.writeBaseline = valueOf(arguments, i, a);
        } else if (a == "--fail-on-todos") {
            scan.failOnTodos = true;
        } else {
            throw UsageError{"unbekannte Option \"" + a + "\" (siehe zettelwart --help)"};
        }
    }
    // Asked only after the loop, since projects may stand before, between or behind the options.
    if (scan.projects.empty()) throw UsageError{"es fehlt ein Projekt (Ordner, Moduldatei oder Office-Dokument)"};
    return command;
}

}  // namespace cli
