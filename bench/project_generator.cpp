/*
 * Writes a synthetic VBA project into a folder, one module after the other, and counts what it
 * wrote. generateProject checks the limits, draws a weight per module and shares lines and markers
 * out by weight; a ModuleWriter then builds the text, which is encoded, saved and added to the
 * report. All steps draw from one Random, so a draw that is added, dropped or moved changes
 * everything generated after it. The report is filled from two sides: the writer counts markers as
 * it places them, while generateProject adds files, lines, bytes and lines with the search word.
 */
#include "project_generator.h"

#include "text_codec.h"

#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

// Walks the counters by index and casts each index back to MarkerKind, so the array must stay in
// the order of the enum.
std::int64_t GeneratorReport::reported() const {
    std::int64_t n = 0;
    for (std::size_t k = 0; k < kMarkerKinds; ++k) {
        if (isReportedKind(static_cast<MarkerKind>(k))) n += markers[k];
    }
    return n;
}

std::int64_t GeneratorReport::totalMarkers() const {
    std::int64_t n = 0;
    for (const auto m : markers) n += m;
    return n;
}

namespace {

// splitmix64: the same numbers on every platform and library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // The state moves on by a fixed step and only the returned copy is mixed, so the output never
    // feeds back into the state. The arithmetic is unsigned and wraps at 64 bits by definition.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    std::int64_t below(std::int64_t n) { return n <= 1 ? 0 : static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(n)); }
    // Both ends are included: between(1, 40) adds 0 to 39 to 1. When high is not above low the
    // result is low, and below uses up no random number.
    std::int64_t between(std::int64_t low, std::int64_t high) { return low + below(high - low + 1); }
    // below(100) gives 0 to 99, so percent(30) is true for the thirty values 0 to 29.
    bool percent(int p) { return below(100) < p; }
    template <class T, std::size_t N>
    const T& pick(const std::array<T, N>& items) { return items[static_cast<std::size_t>(below(N))]; }

private:
    std::uint64_t state_;
};

using Words = std::array<std::string_view, 12>;

// Words has exactly twelve places: a longer list would not compile, a shorter one would leave
// empty texts at its end. These entries also become part of module and file names, so they must
// hold only characters allowed there.
constexpr Words kThemen{"Auswertung", "Übersicht", "Prüfung",  "Bestätigung", "Kunden",  "Größen",
                        "Lieferanten", "Rechnungsläufe", "Export", "Import", "Berichte", "Währung"};
constexpr Words kVerben{"Prüfe",  "Berechne", "Lade",     "Speichere", "Übertrage", "Lösche",
                        "Erzeuge", "Öffne",   "Schließe", "Sortiere",  "Zähle",     "Füge"};
// Also used inside VBA identifiers and class file names, so an entry must be a single word without
// blanks or punctuation.
constexpr Words kDinge{"Kunden",   "Aufträge", "Beträge", "Größe",  "Straße",  "Einträge",
                       "Zeilen",   "Blätter",  "Summen",  "Gebühr", "Übersicht", "Rückläufer"};
constexpr Words kAufgaben{"Fehlerbehandlung ergänzen",
                          "Prüfung auf leere Zellen einbauen",
                          "Größe des Arrays dynamisch bestimmen",
                          "Übersetzung der Meldungen nachziehen",
                          "Straße und Ort getrennt prüfen",
                          "Laufzeit bei über 10.000 Zeilen messen",
                          "Rückgabewert dokumentieren",
                          "Währung (€) richtig formatieren",
                          "mit der Fachabteilung klären",
                          "Löschen nur nach Rückfrage",
                          "Schleife durch Filter ersetzen",
                          "Zugriff auf geschützte Blätter behandeln"};
constexpr Words kHinweise{"Werte übernehmen",       "Prüfung der Eingabe",     "Zähler zurücksetzen",
                          "Ergebnis zurückgeben",    "Blatt schützen",          "Spaltenbreite anpassen",
                          "nur sichtbare Zellen",    "Summen bilden",           "Fehler protokollieren",
                          "Daten aus der Übersicht", "Größte Zeile ermitteln", "Aufräumen"};
// The texts are written between quotation marks in VBA code, so an entry must not contain a
// quotation mark itself. Characters such as € and … are fine because Windows-1252 has them.
constexpr Words kTexte{"Die Datei wurde gespeichert.", "Bitte eine Zeile auswählen.", "Keine Daten gefunden.",
                       "Vorgang abgeschlossen.",      "Größe überschritten!",        "Bitte prüfen: Straße fehlt.",
                       "Übertragung läuft …",         "Summe: ",                     "Änderungen verwerfen?",
                       "Löschen bestätigen",          "Betrag in €",                 "Fertig."};

std::string decimal(std::int64_t n) { return std::to_string(n); }

// Fills up to four digits and never cuts: 7 becomes "0007", 12345 stays "12345".
std::string padded(std::int64_t n) {
    std::string s = decimal(n);
    return s.size() < 4 ? std::string(4 - s.size(), '0') + s : s;
}

enum class FileKind { Standard, Class, Document, Form };

// Writes one module's text (UTF-8, turned into Windows-1252 at the end) and
// places that module's share of the markers among its code lines.
class ModuleWriter {
public:
    // Random and the report are held by reference and must outlive the writer. The line budget is
    // a target that blocks and leftover markers may exceed; the marker budget is met exactly.
    ModuleWriter(Random& random, FileKind kind, std::string name, std::int64_t lineBudget, std::int64_t markerBudget,
                 GeneratorReport& report)
        : r_(random), kind_(kind), name_(std::move(name)), budget_(lineBudget), markersLeft_(markerBudget),
          report_(report) {}

    // Can be called once per writer, because the text is moved out at the end. The line count
    // stays readable through lines() afterwards.
    std::string write() {
        header();
        declarations();
        // The running number is appended to generated procedure names to keep them apart, and the
        // numbers 1 and 2 select the event handlers in forms and documents.
        std::int64_t procedure = 1;
        while (lines_ < budget_ - 3) procedureBlock(procedure++);
        // wantMarker is asked once per statement while a statement can fill several lines, so some
        // markers may remain. Each marker call lowers markersLeft_ by one, which ends the loop at
        // zero, even if the module grows past its line budget.
        if (markersLeft_ > 0) {
            // Whatever the random placement left over goes into one last procedure.
            emit("");
            emit("Private Sub Offene" + std::string(r_.pick(kDinge)) + decimal(procedure) + "()");
            while (markersLeft_ > 0) marker(1, true);
            emit("End Sub");
        }
        return std::move(text_);
    }

    std::int64_t lines() const { return lines_; }

private:
    // The caller must pass a single physical line without a line break, since the counter rises by
    // one per call and the budget depends on it. The last line of a module gets its CR LF too.
    void emit(std::string_view line) {
        text_ += line;
        text_ += "\r\n";
        ++lines_;
    }

    static std::string indent(int level) { return std::string(static_cast<std::size_t>(level) * 4, ' '); }

    void attribute(std::string_view key, std::string_view value) {
        emit("Attribute " + std::string(key) + " = " + std::string(value));
    }

    // Values go into the attribute lines as given, so strings arrive with their quotation marks
    // and True or False without them. Form modules take their own path, because their attributes
    // follow the designer block.
    void header() {
        const std::string quoted = "\"" + name_ + "\"";
        switch (kind_) {
        case FileKind::Standard: attribute("VB_Name", quoted); return;
        case FileKind::Class:
        case FileKind::Document:
            emit("VERSION 1.0 CLASS");
            emit("BEGIN");
            emit("  MultiUse = -1  'True");
            emit("END");
            attribute("VB_Name", quoted);
            if (kind_ == FileKind::Document) {
                // The random number is drawn for document modules only; about one in five gets the
                // first identifier.
                attribute("VB_Base", r_.percent(20) ? "\"0{00020819-0000-0000-C000-000000000046}\""
                                                    : "\"0{00020820-0000-0000-C000-000000000046}\"");
            }
            attribute("VB_GlobalNameSpace", "False");
            attribute("VB_Creatable", "False");
            attribute("VB_PredeclaredId", kind_ == FileKind::Document ? "True" : "False");
            attribute("VB_Exposed", kind_ == FileKind::Document ? "True" : "False");
            if (kind_ == FileKind::Document) {
                attribute("VB_TemplateDerived", "False");
                attribute("VB_Customizable", "True");
            }
            return;
        case FileKind::Form: formHeader(quoted); return;
        }
    }

    // Builds nested designer blocks ahead of the attributes. Each Begin needs its own End, and
    // BeginProperty closes with EndProperty, so a reader that tracks depth has to tell the two
    // pairs apart.
    void formHeader(const std::string& quoted) {
        emit("VERSION 5.00");
        emit("Object = \"{0D452EE1-E08F-101A-852E-02608C4D0BB4}#2.0#0\"; \"FM20.DLL\"");
        emit("Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} " + name_);
        emit("   Caption         =   \"" + std::string(r_.pick(kThemen)) + " – Eingabe\"");
        emit("   ClientHeight    =   " + decimal(r_.between(2000, 6000)));
        emit("   ClientLeft      =   120");
        emit("   ClientTop       =   465");
        emit("   ClientWidth     =   " + decimal(r_.between(3000, 9000)));
        emit("   OleObjectBlob   =   \"" + name_ + ".frx\":0000");
        emit("   StartUpPosition =   1  'Fenstermitte");
        // At least one control is written, so the click handler that procedureBlock names
        // cmdSchaltfläche1_Click has a button to belong to.
        const std::int64_t controls = r_.between(1, 4);
        for (std::int64_t c = 1; c <= controls; ++c) {
            emit("   Begin MSForms.CommandButton cmdSchaltfläche" + decimal(c));
            emit("      Caption         =   \"" + std::string(r_.pick(kVerben)) + "\"");
            emit("      BeginProperty Font");
            emit("         Name            =   \"Tahoma\"");
            emit("         Size            =   8,25");
            emit("      EndProperty");
            // Some buttons get a label nested inside them, which puts a third level of Begin and
            // End into the file.
            if (r_.percent(30)) {
                emit("      Begin MSForms.Label lblHinweis" + decimal(c));
                emit("         Caption         =   \"Größe:\"");
                emit("      End");
            }
            emit("   End");
        }
        emit("End");
        attribute("VB_Name", quoted);
        attribute("VB_GlobalNameSpace", "False");
        attribute("VB_Creatable", "False");
        attribute("VB_PredeclaredId", "True");
        attribute("VB_Exposed", "False");
    }

    void declarations() {
        emit("Option Explicit");
        if (kind_ == FileKind::Standard && r_.percent(30)) emit("Option Private Module");
        if (r_.percent(60)) {
            emit("'---------------------------------------------------------------------------");
            emit("' Modul    : " + name_);
            emit("' Zweck    : " + std::string(r_.pick(kHinweise)) + " für die " + std::string(r_.pick(kThemen)));
            // The ranges make padding unnecessary: day and year are drawn with two digits, and the
            // month is a single digit behind a fixed zero.
            emit("' Stand    : " + decimal(r_.between(10, 28)) + ".0" + decimal(r_.between(1, 9)) + ".20" +
                 decimal(r_.between(10, 24)));
            emit("'---------------------------------------------------------------------------");
        }
        emit("");
        emit("Private Const MODUL_NAME As String = \"" + name_ + "\"");
        // The loop index is appended to the declared names, so the same case can come up twice in
        // one module without a name clash.
        const std::int64_t count = r_.between(1, 6);
        for (std::int64_t i = 0; i < count; ++i) {
            declarationMarkerChance();
            switch (r_.below(7)) {
            case 0: emit("Private m_lngZähler" + decimal(i) + " As Long"); break;
            case 1: emit("Private m_colEinträge" + decimal(i) + " As Collection"); break;
            case 2: emit("Public g_blnÄnderung" + decimal(i) + " As Boolean"); break;
            case 3:
                emit("#If VBA7 Then");
                emit("    Private Declare PtrSafe Function GetTickCount" + decimal(i) +
                     " Lib \"kernel32\" Alias \"GetTickCount\" () As Long");
                emit("#Else");
                emit("    Private Declare Function GetTickCount" + decimal(i) +
                     " Lib \"kernel32\" Alias \"GetTickCount\" () As Long");
                emit("#End If");
                break;
            case 4:
                emit("Private Type tAdresse" + decimal(i));
                emit("    Straße As String");
                emit("    PLZ As String * 5");
                emit("    Ort As String");
                emit("End Type");
                break;
            case 5:
                emit("Public Enum eStatus" + decimal(i));
                emit("    esOffen" + decimal(i) + " = 0");
                emit("    esGeprüft" + decimal(i) + " = 1");
                emit("    esErledigt" + decimal(i) + " = 2");
                emit("End Enum");
                break;
            // WithEvents is not allowed in a standard module, so class and document modules get
            // the event variable and the other kinds a plain Double. The attribute line has to
            // follow the variable it describes directly.
            default:
                if (kind_ == FileKind::Class || kind_ == FileKind::Document) {
                    emit("Private WithEvents m_wksBlatt" + decimal(i) + " As Worksheet");
                    emit("Attribute m_wksBlatt" + decimal(i) + ".VB_VarHelpID = -1");
                } else {
                    emit("Private m_dblSumme" + decimal(i) + " As Double");
                }
            }
        }
        if (kind_ == FileKind::Class && r_.percent(40)) emit("Public Event Geändert(ByVal strFeld As String)");
    }

    // Level 0 and inCode = false restrict the marker to a comment line or a string constant, as
    // statements are not allowed between declarations.
    void declarationMarkerChance() {
        if (!wantMarker()) return;
        marker(0, false);
    }

    // Spreads the markers over the remaining lines by drawing with the chance markersLeft_ / left.
    // With 5 markers and 100 lines left it is 5 percent; once there are no more lines than
    // markers, the answer is always yes. The lower bound of 1 covers a budget that is already used
    // up.
    bool wantMarker() {
        if (markersLeft_ <= 0) return false;
        const std::int64_t left = std::max<std::int64_t>(budget_ - lines_, 1);
        return r_.below(left) < markersLeft_;
    }

    std::string procedureName(std::int64_t n) {
        return std::string(r_.pick(kVerben)) + std::string(r_.pick(kDinge)) + decimal(n);
    }

    // Writes one complete procedure. name, end and result are set by the chosen signature and
    // drive the closing part: end is the last line, and a non-empty result asks for an assignment
    // of the return value.
    void procedureBlock(std::int64_t n) {
        emit("");
        if (r_.percent(50)) emit("' " + std::string(r_.pick(kHinweise)));
        std::string name;
        std::string end;
        std::string result;
        const bool isClassLike = kind_ == FileKind::Class || kind_ == FileKind::Document;
        // Drawn even when an event handler is written and the value goes unused. In class-like
        // modules 0 to 24 gives a property and 25 to 54 a function; elsewhere 0 to 54 gives a
        // function. In standard modules 55 to 61 gives a macro, and what is left becomes a Sub
        // with a parameter.
        const std::int64_t shape = r_.below(100);
        if (kind_ == FileKind::Form && n <= 2) {
            name = n == 1 ? "UserForm_Initialize" : "cmdSchaltfläche1_Click";
            emit("Private Sub " + name + "()");
            end = "End Sub";
        } else if (kind_ == FileKind::Document && n == 1) {
            name = "Worksheet_Change";
            emit("Private Sub Worksheet_Change(ByVal Target As Range)");
            end = "End Sub";
        } else if (isClassLike && shape < 25) {
            name = std::string(r_.pick(kDinge)) + decimal(n);
            if (r_.percent(10)) {
                emit("Public Property Get Item" + decimal(n) + "(ByVal vIndex As Variant) As Variant");
                emit("Attribute Item" + decimal(n) + ".VB_UserMemId = 0");
                // name must change together with the signature, because it is copied to result and
                // the return value is assigned under that name.
                name = "Item" + decimal(n);
            } else {
                emit("Public Property Get " + name + "() As String");
            }
            end = "End Property";
            result = name;
        } else if (shape < 55) {
            name = "Berechne" + std::string(r_.pick(kDinge)) + decimal(n);
            emit((r_.percent(50) ? "Private Function " : "Public Function ") + name +
                 "(ByVal dblWert As Double, Optional ByVal lngStellen As Long = 2) As Double");
            end = "End Function";
            result = name;
        } else if (kind_ == FileKind::Standard && shape < 62) {
            name = "Makro" + decimal(n);
            emit("Sub " + name + "()");
            // The doubled backslash puts a backslash and an n into the file, not a line feed, so
            // this stays one physical line.
            emit("Attribute " + name + ".VB_ProcData.VB_Invoke_Func = \" \\n14\"");
            end = "End Sub";
        } else {
            name = procedureName(n);
            emit((r_.percent(60) ? "Public Sub " : "Private Sub ") + name + "(ByVal strText As String)");
            end = "End Sub";
        }
        const std::int64_t target = lines_ + r_.between(6, 70);
        // Drawn once and used twice, so that On Error GoTo Fehler and the label Fehler appear
        // together or not at all.
        const bool trapsErrors = r_.percent(40);
        emit("    Dim lngI As Long, lngJ As Long, lngK As Long, lngL As Long, lngAnzahl As Long");
        emit("    Dim wksDaten As Worksheet");
        emit("    Dim strEintrag As String");
        if (trapsErrors) emit("    On Error GoTo Fehler");
        while (lines_ < target && lines_ < budget_ - 2) unit(1, 0);
        // The property signatures have no dblWert parameter, so they return strEintrag; functions
        // return their Double argument.
        if (!result.empty()) emit("    " + result + " = " + (end == "End Property" ? "strEintrag" : "dblWert"));
        if (trapsErrors) {
            // Cuts "End " off, so "End Function" turns into "Exit Function". The exit stands
            // before the label to keep the normal path out of the error handler.
            emit("    Exit " + end.substr(4));
            emit("Fehler:");
            emit("    MsgBox \"Fehler \" & Err.Number & \" in " + name + ": \" & Err.Description, vbCritical, MODUL_NAME");
        }
        emit(end);
    }

    // One statement or block at `level`; `depth` limits nesting.
    void unit(int level, int depth) {
        // A marker takes the place of a statement, which keeps the line count close to the budget.
        if (wantMarker()) {
            marker(level, true);
            return;
        }
        const std::string in = indent(level);
        // From depth 3 on only the choices 0 to 9 remain, and none of them opens a block. This
        // ends the recursion between unit and block.
        const std::int64_t choice = r_.below(depth >= 3 ? 10 : 16);
        switch (choice) {
        case 0: emit(in + "lngAnzahl = lngAnzahl + " + decimal(r_.between(1, 9))); break;
        case 1: emit(in + "strEintrag = Trim$(strEintrag) & \" – " + std::string(r_.pick(kDinge)) + "\""); break;
        case 2: emit(in + "' " + std::string(r_.pick(kHinweise))); break;
        case 3: emit(""); break;
        case 4: emit(in + "Debug.Print MODUL_NAME, lngI, strEintrag"); break;
        case 5:
            emit(in + "MsgBox \"" + std::string(r_.pick(kTexte)) + "\", vbInformation, \"" +
                 std::string(r_.pick(kThemen)) + "\"");
            break;
        case 6: emit(in + "Call Protokolliere(\"" + std::string(r_.pick(kHinweise)) + "\", MODUL_NAME)"); break;
        // A statement continued over three lines. The underscore stands in code here, unlike in
        // the ContinuedComment marker, where it extends a comment.
        case 7:
            emit(in + "strEintrag = \"SELECT Kunde, Straße, Ort \" & _");
            emit(in + "             \"FROM tbl_" + std::string(r_.pick(kThemen)) + " \" & _");
            emit(in + "             \"WHERE Umsatz > \" & lngAnzahl");
            break;
        case 8: emit(in + "Set wksDaten = ThisWorkbook.Worksheets(\"" + std::string(r_.pick(kThemen)) + "\")"); break;
        case 9: emit(in + "lngAnzahl = lngAnzahl * 2: lngI = 0"); break;
        // Two of the sixteen choices lead here, so an If block is twice as likely as each other
        // kind of block.
        case 10:
        case 11:
            emit(in + "If lngAnzahl > " + decimal(r_.between(0, 99)) + " Then");
            block(level + 1, depth + 1);
            if (r_.percent(40)) {
                emit(in + "Else");
                block(level + 1, depth + 1);
            }
            emit(in + "End If");
            break;
        case 12:
        {
            // Nested loops need their own counters.
            const std::string counter = std::string("lng") + "IJKL"[depth];
            emit(in + "For " + counter + " = 1 To lngAnzahl");
            block(level + 1, depth + 1);
            emit(in + "Next " + counter);
        }
            break;
        case 13:
            emit(in + "With wksDaten.Range(\"A" + decimal(r_.between(1, 50)) + "\")");
            emit(in + "    .Value = \"" + std::string(r_.pick(kDinge)) + "\"");
            emit(in + "    .Font.Bold = True");
            emit(in + "End With");
            break;
        case 14:
            emit(in + "Select Case strEintrag");
            emit(in + "Case \"offen\"");
            block(level + 1, depth + 1);
            emit(in + "Case \"erledigt\", \"geprüft\"");
            block(level + 1, depth + 1);
            emit(in + "Case Else");
            emit(in + "    lngAnzahl = 0");
            emit(in + "End Select");
            break;
        default:
            emit(in + "Do While lngI < lngAnzahl");
            block(level + 1, depth + 1);
            emit(in + "    lngI = lngI + 1");
            emit(in + "Loop");
        }
    }

    // Writes at least one unit, so a branch or loop body is never left without a line.
    void block(int level, int depth) {
        const std::int64_t n = r_.between(1, 4);
        for (std::int64_t i = 0; i < n; ++i) unit(level, depth);
    }

    // The bounds are running sums: 30, 12, 8, 8 and 7 percent for the five comment kinds, 65 in
    // total, then 15 for strings and 10 each for the last two. A draw of 57 gives RemAfterColon.
    MarkerKind chooseKind() {
        const std::int64_t p = r_.below(100);
        if (p < 30) return MarkerKind::CommentLine;
        if (p < 42) return MarkerKind::TrailingComment;
        if (p < 50) return MarkerKind::RemLine;
        if (p < 58) return MarkerKind::RemAfterColon;
        if (p < 65) return MarkerKind::ContinuedComment;
        if (p < 80) return MarkerKind::StringLiteral;
        if (p < 90) return MarkerKind::Identifier;
        return MarkerKind::NotWholeWord;
    }

    // `inCode`: inside a procedure (statements allowed), else in the declarations.
    void marker(int level, bool inCode) {
        MarkerKind kind = chooseKind();
        // Has to happen before the count at the end, so that the report names the kind really
        // written. In the declarations this leaves about 15 percent strings and 85 percent comment
        // lines.
        if (!inCode && kind != MarkerKind::StringLiteral) kind = MarkerKind::CommentLine;
        const std::string in = indent(level);
        const std::string task = std::string(r_.pick(kAufgaben));
        // About 15 percent of the markers have no blank after the colon, so the task text follows
        // directly.
        const std::string word = r_.percent(85) ? "ToDo: " : "ToDo:";
        switch (kind) {
        case MarkerKind::CommentLine: emit(in + "' " + word + task); break;
        case MarkerKind::TrailingComment:
            if (r_.percent(50)) emit(in + "lngAnzahl = lngAnzahl - 1 ' " + word + task);
            else emit(in + "MsgBox \"" + std::string(r_.pick(kTexte)) + "\" ' " + word + task);
            break;
        case MarkerKind::RemLine: emit(in + "Rem " + word + task); break;
        case MarkerKind::RemAfterColon: emit(in + "lngI = 0: Rem " + word + task); break;
        case MarkerKind::ContinuedComment:
            // The blank and underscore at the end carry the comment over to the next line, which
            // therefore needs no apostrophe. Two lines are written, but the marker is in the
            // second and counts once.
            emit(in + "' " + std::string(r_.pick(kHinweise)) + ", siehe unten _");
            emit(in + "  " + word + task);
            break;
        case MarkerKind::StringLiteral:
            // lines_ grows with every emitted line, so the number keeps the constant names apart
            // within a module.
            if (!inCode) emit("Private Const HINWEIS" + decimal(lines_) + " As String = \"" + word + task + "\"");
            else if (r_.percent(50)) emit(in + "MsgBox \"" + word + task + "\", vbExclamation");
            else emit(in + "strEintrag = \"Offen – " + word + task + "\"");
            break;
        case MarkerKind::Identifier:
            // These texts hold the word without a colon directly after it, so they count as
            // markers but not in linesWithWord.
            switch (r_.below(3)) {
            case 0: emit(in + "ToDoListe = " + decimal(r_.between(1, 9))); break;
            case 1: emit(in + "Call ToDoAnlegen(strEintrag)"); break;
            default: emit(in + "lngToDoAnzahl = lngToDoAnzahl + 1");
            }
            break;
        case MarkerKind::NotWholeWord:
            switch (r_.below(3)) {
            case 0: emit("ToDo:"); break;  // a line label, always in column 1
            case 1: emit(in + "Dim strToDo: strToDo = Trim$(strEintrag)"); break;
            default: emit(in + "' siehe Liste_ToDo: " + task);
            }
            break;
        }
        // Counted here for every kind, after the text is out. The decrement is also what lets the
        // leftover loop in write() finish.
        ++report_.markers[static_cast<std::size_t>(kind)];
        --markersLeft_;
    }

    Random& r_;
    FileKind kind_;
    std::string name_;
    std::int64_t budget_;
    std::int64_t markersLeft_;
    GeneratorReport& report_;
    std::string text_;
    std::int64_t lines_ = 0;
};

// Counts a line once however often the word occurs, and takes a last line without a line feed into
// account. The word is plain ASCII, so the search works on the encoded bytes. Apart from
// Identifier, each marker kind adds exactly one such line.
std::int64_t countLinesWithWord(std::string_view text) {
    std::int64_t n = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (text.substr(start, end - start).find("ToDo:") != std::string_view::npos) ++n;
        start = end + 1;
    }
    return n;
}

// In projects of ten or more modules the numbers 7, 57, 107 become forms and 3, 36, 69 documents.
// The form test comes first and wins where both match, as at 1257. The random draw is used only
// for the remaining modules; smaller projects contain no forms or documents.
FileKind kindOf(Random& r, std::int64_t index, std::int64_t modules) {
    if (modules >= 10 && index % 50 == 7) return FileKind::Form;
    if (modules >= 10 && index % 33 == 3) return FileKind::Document;
    return r.percent(22) ? FileKind::Class : FileKind::Standard;
}

// The index keeps the names unique within a project. DieseArbeitsmappe can do without it because
// index 3 occurs once, and it is the first document that kindOf yields; the next is Tabelle36.
std::string nameOf(Random& r, FileKind kind, std::int64_t index) {
    switch (kind) {
    case FileKind::Standard: return "mdl_" + std::string(r.pick(kThemen)) + padded(index);
    case FileKind::Class: return "cls_" + std::string(r.pick(kDinge)) + padded(index);
    case FileKind::Document: return index == 3 ? std::string("DieseArbeitsmappe") : "Tabelle" + decimal(index);
    case FileKind::Form: return "frm_" + std::string(r.pick(kThemen)) + padded(index);
    }
    return {};
}

const char* extensionOf(FileKind kind) {
    switch (kind) {
    case FileKind::Standard: return ".bas";
    case FileKind::Class:
    case FileKind::Document: return ".cls";
    case FileKind::Form: return ".frm";
    }
    return "";
}

}  // namespace

GeneratorReport generateProject(const fs::path& folder, const GeneratorSettings& settings) {
    // The limits keep the running sums below inside 64 bits.
    constexpr std::int64_t kMost = 1000000000;
    // A weight is at most 10 + 40 * 40 = 1610, so a million modules sum to 1.61 * 10^9. Times 10^9
    // lines this is 1.61 * 10^18, below the 64-bit limit of about 9.2 * 10^18. Raising a limit
    // means doing this sum again.
    if (settings.modules < 1 || settings.modules > 1000000 || settings.lines < 1 || settings.lines > kMost ||
        settings.markers < 0 || settings.markers > kMost) {
        throw std::runtime_error("erlaubt sind 1 bis 1000000 Module, 1 bis 10^9 Zeilen und 0 bis 10^9 Marker");
    }
    std::error_code ec;
    // A missing folder passes and is created below. is_empty returns false on an error, so a
    // folder that cannot be listed is refused here too.
    if (fs::exists(folder, ec) && !fs::is_empty(folder, ec)) {
        throw std::runtime_error(folder.string() + ": der Ordner ist nicht leer");
    }
    fs::create_directories(folder, ec);
    if (ec) throw std::runtime_error(folder.string() + ": " + ec.message());

    Random random(settings.seed);
    // Module sizes vary widely, as in real projects; lines and markers are
    // shared out along the running sum, so the totals come out exact.
    std::vector<std::int64_t> weights(static_cast<std::size_t>(settings.modules));
    std::int64_t weightSum = 0;
    for (auto& w : weights) {
        const std::int64_t a = random.between(1, 40);
        // Squaring makes small modules common and large ones rare: weights run from 11 to 1610.
        // The constant 10 keeps each weight above zero, so the division by weightSum below is
        // always defined.
        w = 10 + a * a;
        weightSum += w;
    }

    GeneratorReport report;
    std::int64_t weightSoFar = 0;
    std::int64_t linesGiven = 0;
    std::int64_t markersGiven = 0;
    for (std::int64_t index = 1; index <= settings.modules; ++index) {
        weightSoFar += weights[static_cast<std::size_t>(index - 1)];
        // Rounding errors do not add up, because each share is the difference of two running
        // totals. With 100 lines and the weights 11, 14 and 19, the totals are 25, 56 and 100,
        // which gives shares of 25, 31 and 44.
        const std::int64_t linesTo = settings.lines * weightSoFar / weightSum;
        const std::int64_t markersTo = settings.markers * weightSoFar / weightSum;
        const FileKind kind = kindOf(random, index, settings.modules);
        const std::string name = nameOf(random, kind, index);
        // A module gets a budget of at least 12 lines to have room for its header and
        // declarations. linesGiven still follows the unraised total, so many tiny modules push the
        // project above the requested number of lines.
        ModuleWriter writer(random, kind, name, std::max<std::int64_t>(linesTo - linesGiven, 12),
                            markersTo - markersGiven, report);
        linesGiven = linesTo;
        markersGiven = markersTo;
        const std::string bytes = text::toWindows1252(text::fromUtf8(writer.write()));

        const std::string fileName = name + extensionOf(kind);
        // The name is UTF-8 with umlauts; going through u8string tells path so, and it converts to
        // the platform's own form. A plain std::string would be read in the native encoding, which
        // on Windows need not be UTF-8.
        const fs::path file = folder / fs::path(std::u8string(fileName.begin(), fileName.end()));
        // Binary mode keeps the CR LF pairs as they are; in text mode Windows would add a second
        // CR.
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing first flushes the buffer, so the test below sees a failed open, a failed write
        // and a failed flush alike. Files written before an error stay in the folder.
        out.close();
        if (!out) throw std::runtime_error(file.string() + ": kann nicht geschrieben werden");

        ++report.files;
        switch (kind) {
        case FileKind::Standard: ++report.standardModules; break;
        case FileKind::Class: ++report.classModules; break;
        case FileKind::Document: ++report.documentModules; break;
        case FileKind::Form: ++report.forms; break;
        }
        // Takes the lines really written, not the budget, so it must come after write().
        report.lines += writer.lines();
        report.bytes += static_cast<std::int64_t>(bytes.size());
        report.linesWithWord += countLinesWithWord(bytes);
    }
    return report;
}

}  // namespace bench
