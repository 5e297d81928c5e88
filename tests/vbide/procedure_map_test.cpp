/*
 * Pins down which procedure each line of a module belongs to, as ProcOfLine answers it.
 * Declaration lines at the top have an empty owner, comments and blank lines between procedures go
 * to the one that follows, and whatever comes after the last End stays with the last procedure.
 * Table tests pass lines and owners in parallel to expectOwners, which builds a module with
 * moduleOf and asks about every line. moduleOfFile instead starts from the bytes of a module file,
 * where hidden lines lie between the visible ones.
 */
#include "memory_model.h"
#include "module_source.h"
#include "vb_error.h"

#include <gtest/gtest.h>

namespace {

using vbide::vbext_ProcKind;

// Each element is one line without its line end; text with line breaks has to be split first, as
// HeaderShapes does.
std::shared_ptr<vbide::MemoryCodeModule> moduleOf(const std::vector<std::u16string>& lines) {
    auto project = std::make_shared<vbide::MemoryVBProject>(u"P", u"");
    return project->addComponent(u"M", vbide::vbext_ComponentType::vbext_ct_StdModule, vbide::LineBuffer(lines))
        ->memoryModule();
}

// Expected procedure name per line, line 1 first.
void expectOwners(const std::vector<std::u16string>& lines, const std::vector<std::u16string>& owners) {
    auto module = moduleOf(lines);
    // Keeps owners[i] in range. A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(lines.size(), owners.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        vbext_ProcKind kind{};
        EXPECT_EQ(module->ProcOfLine(static_cast<std::int32_t>(i + 1), kind), owners[i])
            << "line " << i + 1 << ": " << std::string(lines[i].begin(), lines[i].end());
    }
}

TEST(ProcOfLine, DeclarationsCommentsAndTrailingLines) {
    expectOwners(
        {u"Option Explicit", u"' Kopf", u"Private x As Long", u"", u"' gehört zu A", u"Public Sub A()", u"End Sub",
         u"", u"' gehört zu B", u"Private Function B$(ByVal s As String)", u"  B = s", u"End Function", u"",
         u"' nach dem letzten Ende"},
        {u"", u"", u"", u"A", u"A", u"A", u"A", u"B", u"B", u"B", u"B", u"B", u"B", u"B"});
}

TEST(ProcOfLine, ModuleWithoutProceduresIsAllDeclarations) {
    expectOwners({u"Option Explicit", u"Dim x", u"' ToDo: a"}, {u"", u"", u""});
}

TEST(ProcOfLine, ConstLinesAndCommentsDoNotExtendDeclarations) {
    expectOwners({u"#Const DEBUG_MODE = 1", u"Rem Hinweis", u"Sub A()", u"End Sub"}, {u"A", u"A", u"A", u"A"});
}

// Keywords match in any case, the parentheses may be missing, and type signs and brackets are
// stripped from the name. Property Get and Let share the name Wert, so only the kind tells them
// apart.
TEST(ProcOfLine, HeaderShapes) {
    struct Case {
        std::u16string header;
        std::u16string name;
        vbext_ProcKind kind;
    };
    const Case cases[] = {
        {u"Sub Main()", u"Main", vbext_ProcKind::vbext_pk_Proc},
        {u"public static function Zähle%(a)", u"Zähle", vbext_ProcKind::vbext_pk_Proc},
        {u"Friend Property Get Wert() As Long", u"Wert", vbext_ProcKind::vbext_pk_Get},
        {u"Property Let Wert(v As Long)", u"Wert", vbext_ProcKind::vbext_pk_Let},
        {u"Private Property Set Ziel(o As Object)", u"Ziel", vbext_ProcKind::vbext_pk_Set},
        {u"Public Sub [Mein Makro]()", u"Mein Makro", vbext_ProcKind::vbext_pk_Proc},
        {u"  Sub Eingerückt", u"Eingerückt", vbext_ProcKind::vbext_pk_Proc},
        {u"Sub ŒuvreŠ()", u"ŒuvreŠ", vbext_ProcKind::vbext_pk_Proc},  // bytes of 0x80..0x9F
        {u"Sub Имя()", u"Имя", vbext_ProcKind::vbext_pk_Proc},  // no Windows-1252 bytes: UTF-16 text
        {u"Public Function _\n  Fortgesetzt$()", u"Fortgesetzt", vbext_ProcKind::vbext_pk_Proc},
    };
    for (const auto& c : cases) {
        // The last case's header is two lines: line 2 still belongs to it.
        std::vector<std::u16string> lines{u"Dim x"};
        // Splits the header at line breaks. For the continued one, the break at index 17 gives
        // "Public Function _" and then "  Fortgesetzt$()"; after the last piece next is npos,
        // which ends the loop.
        for (std::size_t at = 0, next; at != std::u16string::npos; at = next == std::u16string::npos ? next : next + 1) {
            next = c.header.find(u'\n', at);
            lines.push_back(c.header.substr(at, next == std::u16string::npos ? std::u16string::npos : next - at));
        }
        lines.push_back(u"End Sub");
        auto module = moduleOf(lines);
        vbext_ProcKind kind{};
        EXPECT_EQ(module->ProcOfLine(2, kind), c.name);
        EXPECT_EQ(kind, c.kind);
    }
}

TEST(ProcOfLine, DeclarationsAreNoProcedures) {
    for (const std::u16string header :
         {u"Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long", u"Public Event Fertig()",
          u"Private Type Punkt", u"Public Enum Farbe", u"' Sub Kommentar()", u"Dim Subtotal As Long",
          u"Rem Sub Nichts()"}) {
        auto module = moduleOf({header, u"x = 1"});
        vbext_ProcKind kind{};
        EXPECT_EQ(module->ProcOfLine(2, kind), u"");
    }
}

TEST(ProcOfLine, EndAfterColonAndContinuedHeaders) {
    expectOwners({u"Sub A(): x = 1: End Sub", u"Sub B(a, _", u"     c)", u"  s = \"End Sub\"", u"End Sub ' Ende",
                  u"Sub C()"},
                 {u"A", u"B", u"B", u"B", u"B", u"C"});
}

TEST(ProcOfLine, SecondHeaderBeforeEndIsPartOfTheFirst) {
    expectOwners({u"#If VBA7 Then", u"Sub A(ByVal p As LongPtr)", u"#Else", u"Sub A(ByVal p As Long)", u"#End If",
                  u"End Sub", u"Sub B()"},
                 {u"", u"A", u"A", u"A", u"A", u"A", u"B"});  // #If is a declarations line
}

TEST(ProcOfLine, ProcedureWithoutEndRunsToTheModuleEnd) {
    expectOwners({u"Sub A()", u"x = 1", u"Sub B()", u"End Sub"}, {u"A", u"A", u"A", u"A"});
}

TEST(ProcOfLine, CommentMentioningEndDoesNotEnd) {
    expectOwners({u"Sub A()", u"' End Sub", u"x = 1: Rem End Sub", u"End Sub", u"Sub B()"},
                 {u"A", u"A", u"A", u"A", u"B"});
}

// Lines as a module file holds them: the module's bytes with their line
// ends and hidden attribute lines between the visible ones.
std::shared_ptr<vbide::MemoryCodeModule> moduleOfFile(std::string bytes) {
    vbide::SourceText source = vbide::sourceTextOf(bytes);
    vbide::CodeLines code = vbide::codeLinesOf(source, 0);
    auto project = std::make_shared<vbide::MemoryVBProject>(u"P", u"");
    // The bytes are moved only now, after sourceTextOf and codeLinesOf have read them. The bounds
    // describe exactly these bytes, so both must reach the LineBuffer together.
    return project
        ->addComponent(u"M", vbide::vbext_ComponentType::vbext_ct_StdModule,
                       vbide::LineBuffer(vbide::SharedBytes::of(std::move(bytes)), std::move(code.bounds)))
        ->memoryModule();
}

TEST(ProcOfLine, EndsAndContinuationsAtTheEdgesOfALine) {
    const std::u16string indent(40, u' ');
    struct Case {
        const char* what;
        std::vector<std::u16string> lines;
        std::vector<std::u16string> owners;
    };
    const Case cases[] = {
        {"a line of only _ continues", {u"Sub A()", u"_", u"End Sub", u"Sub B()"}, {u"A", u"A", u"A", u"B"}},
        {"_ before blanks at the end", {u"Sub A()", u"End _  ", u"\tSub", u"Sub B()"}, {u"A", u"A", u"A", u"B"}},
        {"_ glued to a word does not continue", {u"Sub A()", u"x = y_", u"End Sub", u"Sub B()"},
         {u"A", u"A", u"A", u"B"}},
        {"continued header ending after a colon", {u"Sub A(): x = _", u"  1: End Sub", u"Sub B()"}, {u"A", u"A", u"B"}},
        {"End Sub after a colon inside a string", {u"Sub A()", u"s = \"x: End Sub\"", u"s = \"a\"\": End Sub\"",
                                                    u"End Sub", u"Sub B()"},
         {u"A", u"A", u"A", u"A", u"B"}},
        {"End after the second colon", {u"Sub A()", u"x = 1: y = 2: end sub", u"Sub B()"}, {u"A", u"A", u"B"}},
        {"Exit, Else and End If are no End", {u"Sub A()", u"Else: Exit Sub", u"End If: End Select", u"End Sub",
                                              u"Sub B()"},
         {u"A", u"A", u"A", u"A", u"B"}},
        {"long indents", {u"Sub A()", indent + u"x = 1", indent + u"\tEnd Sub", indent + u"Sub B()"},
         {u"A", u"A", u"A", u"B"}},
        {"blank last line", {u"Sub A()", u"End Sub", indent}, {u"A", u"A", u"A"}},
        {"End Sub continuing a statement is no End", {u"Sub A()", u"x = 1 & _", u"  End Sub", u"End Sub", u"Sub B()"},
         {u"A", u"A", u"A", u"A", u"B"}},
        {"End after a colon, on the continued line", {u"Sub A()", u"x = 1: _", u"End Sub", u"Sub B()"},
         {u"A", u"A", u"A", u"B"}},
        {"blanks and a tab after End", {u"Sub A()", u"End \t Sub", u"Sub B()"}, {u"A", u"A", u"B"}},
        {"End Select and End With are no End", {u"Sub A()", u"End Select", u"END  with", u"End Sub", u"Sub B()"},
         {u"A", u"A", u"A", u"A", u"B"}},
        {"End glued to a colon, or first in a long line", {u"Sub A()", u"x = 1:End Sub", u"Sub B()", indent + u"x = 1",
                                                           u"End Function" + indent + indent, u"Sub C()"},
         {u"A", u"A", u"B", u"B", u"B", u"C"}},
        {"words ending in end are no End", {u"Sub A()", u"x = Legend Sub", u"' während folgend Sub", u"Append Function",
                                            u"End Sub", u"Sub B()"},
         {u"A", u"A", u"A", u"A", u"A", u"B"}},
        {"End Select and End Sub on one line", {u"Sub A()", u"End Select: End Sub", u"Sub B()", u"END SELECT",
                                                u"End S", u"End Su", u"Sub C()"},
         {u"A", u"A", u"B", u"B", u"B", u"B", u"B"}},
    };
    for (const auto& c : cases) {
        // Names the case in a failure, as expectOwners itself reports only the line.
        SCOPED_TRACE(c.what);
        expectOwners(c.lines, c.owners);
    }
}

TEST(ProcOfLine, ModuleFileBytesWithHiddenLinesBetween) {
    const std::string indent(40, ' ');
    auto module = moduleOfFile("Attribute VB_Name = \"M\"\r\nSub A()\r\nAttribute A.VB_Description = \"a: b\"\r\n"
                               "  x = 1\r\n" + indent + "y = 2: End Sub\rSub B()\n" + indent +
                               "Attribute B.VB_UserMemId = 0\r\nEnd Sub\r\nSub C()\r\n" + indent);
    const std::u16string owners[] = {u"A", u"A", u"A", u"B", u"B", u"C", u"C"};
    ASSERT_EQ(module->CountOfLines(), 7);
    for (std::int32_t n = 1; n <= 7; ++n) {
        vbext_ProcKind kind{};
        EXPECT_EQ(module->ProcOfLine(n, kind), owners[n - 1]) << "line " << n;
    }
}

// The map is read only as far as a question needs: the answers must not
// depend on which lines were asked about first.
TEST(ProcOfLine, AnyOrderOfQuestionsGivesTheSameOwners) {
    const std::vector<std::u16string> lines = {
        u"Option Explicit", u"' Kopf", u"Dim x", u"", u"' gehört zu A", u"Sub A()", u"  x = 1", u"End Sub",
        u"' gehört zu B", u"Function B( _", u"  a)", u"End Function", u"", u"' am Ende"};
    const std::vector<std::u16string> owners = {u"", u"", u"", u"A", u"A", u"A", u"A",
                                                u"A", u"B", u"B", u"B", u"B", u"B", u"B"};
    const std::vector<std::vector<std::int32_t>> orders = {
        {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, {9, 4, 14, 1}, {2, 7, 11, 10}, {4}, {9}};
    for (const auto& order : orders) {
        // A new module for each order, because one that has answered before would have part of its
        // map read already.
        auto module = moduleOf(lines);
        for (const std::int32_t n : order) {
            vbext_ProcKind kind{};
            EXPECT_EQ(module->ProcOfLine(n, kind), owners[static_cast<std::size_t>(n - 1)]) << "line " << n;
        }
    }
}

TEST(ProcOfLine, LineOutsideTheModuleIsAnError) {
    auto module = moduleOf({u"Sub A()", u"End Sub"});
    vbext_ProcKind kind{};
    // Valid numbers run from 1 to the line count; 3 is one past the end of this two-line module.
    EXPECT_THROW(module->ProcOfLine(0, kind), vb::Error);
    EXPECT_THROW(module->ProcOfLine(3, kind), vb::Error);
}

TEST(ProcOfLine, EditsAreSeen) {
    auto module = moduleOf({u"Dim x", u"Sub A()", u"End Sub"});
    vbext_ProcKind kind{};
    EXPECT_EQ(module->ProcOfLine(1, kind), u"");
    module->InsertLines(1, u"Sub Neu()\r\nEnd Sub");
    EXPECT_EQ(module->ProcOfLine(1, kind), u"Neu");
    EXPECT_EQ(module->ProcOfLine(3, kind), u"A");
}

}  // namespace
