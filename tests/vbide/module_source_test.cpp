/*
 * Checks how the source of a module file becomes the lines an editor shows. Bytes are decoded, the
 * text is split into physical lines, a leading VERSION block is skipped, and attribute lines are
 * left out of the rest. Several cases run the last three steps together through visible(), the
 * others call one function directly. The split returns views, so the source text has to outlive
 * the lines made from it.
 */
#include "module_source.h"
#include "text_codec.h"

#include <gtest/gtest.h>

namespace {

using vbide::ModuleFileKind;

// An unterminated block comes back as a marker line, so a comparison with expected code fails
// readably instead of reading an empty optional. The result owns its strings, while `lines` only
// views `source`.
std::vector<std::u16string> visible(std::u16string_view source, ModuleFileKind kind) {
    const auto lines = vbide::splitPhysicalLines(source);
    const auto first = vbide::endOfVersionBlock(lines, kind);
    if (!first) return {u"<unterminated>"};
    return vbide::visibleCodeLines(lines, *first).toLines();
}

TEST(PhysicalLines, AllLineEndsAndNoExtraFinalLine) {
    // CR LF is one line end, and a lone CR or LF is one too. The final LF closes "e" and starts no
    // further line.
    const auto lines = vbide::splitPhysicalLines(u"a\r\nb\nc\rd\r\n\r\ne\n");
    const std::vector<std::u16string_view> expected{u"a", u"b", u"c", u"d", u"", u"e"};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(vbide::splitPhysicalLines(u"").empty());
    EXPECT_EQ(vbide::splitPhysicalLines(u"\r\n").size(), 1u);
    // The first CR ends "x"; the CR LF after it ends an empty second line.
    EXPECT_EQ(vbide::splitPhysicalLines(u"x\r\r\n").size(), 2u);
}

TEST(SourceBytes, BomMeansUtf8OtherwiseWindows1252) {
    // The literals are split before "e" because it is a hex digit and would otherwise be read as
    // part of the escape.
    EXPECT_EQ(vbide::decodeSourceBytes("\xEF\xBB\xBF" "Gr\xC3\xBC\xC3\x9F" "e"), u"Grüße");
    EXPECT_EQ(vbide::decodeSourceBytes("Gr\xFC\xDF" "e \x80"), u"Grüße €");
    EXPECT_EQ(vbide::decodeSourceBytes("Gr\xC3\xBC"), u"GrÃ¼");  // UTF-8 without mark is read as 1252
}

TEST(HiddenLines, StandardModuleHeaderAndMemberAttributes) {
    // The second member attribute is indented and in lower case, and is hidden all the same.
    EXPECT_EQ(visible(u"Attribute VB_Name = \"M\"\r\nOption Explicit\r\nSub A()\r\n"
                      u"Attribute A.VB_Description = \"x\"\r\n  attribute a.vb_procdata.vb_invoke_func = \"k\\n14\"\r\n"
                      u"End Sub\r\n",
                      ModuleFileKind::Standard),
              (std::vector<std::u16string>{u"Option Explicit", u"Sub A()", u"End Sub"}));
}

TEST(HiddenLines, ClassVersionBlockAndHeader) {
    // Three kinds of lines go: the block up to END, the two header attributes after it, and the
    // attribute inside the property.
    EXPECT_EQ(visible(u"VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"K\"\n"
                      u"Attribute VB_Exposed = False\nOption Explicit\nProperty Get Item()\n"
                      u"Attribute Item.VB_UserMemId = 0\nEnd Property\n",
                      ModuleFileKind::Class),
              (std::vector<std::u16string>{u"Option Explicit", u"Property Get Item()", u"End Property"}));
}

TEST(HiddenLines, FormBlockWithNestingAndProperties) {
    // Only the End matching the outermost Begin closes the block. Stopping at the button's End
    // would leave the form's own End among the code lines.
    EXPECT_EQ(visible(u"VERSION 5.00\nObject = \"{0D452EE1-E08F-101A-852E-02608C4D0BB4}#2.0#0\"; \"FM20.DLL\"\n"
                      u"Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} F\n   Caption = \"F\"\n"
                      u"   Begin MSForms.CommandButton B\n      BeginProperty Font\n      EndProperty\n   End\nEnd\n"
                      u"Attribute VB_Name = \"F\"\nPrivate Sub B_Click()\nEnd Sub\n",
                      ModuleFileKind::Form),
              (std::vector<std::u16string>{u"Private Sub B_Click()", u"End Sub"}));
}

TEST(HiddenLines, BlankLineEndsTheHeaderRun) {
    // The blank line is itself code and ends the header. The attribute after it names no member,
    // so it is no member attribute either and stays visible.
    EXPECT_EQ(visible(u"Attribute VB_Name = \"M\"\n\nAttribute VB_Exposed = False\n", ModuleFileKind::Standard),
              (std::vector<std::u16string>{u"", u"Attribute VB_Exposed = False"}));
}

TEST(HiddenLines, AttributeLookalikesStayInTheCode) {
    // Each misses one part of the pattern: the member name, the keyword at the start, the VB_
    // prefix, the exact keyword, the equals sign.
    const std::u16string kept[] = {u"Attribute = 1", u"' Attribute x.VB_Foo = 1", u"Attribute x.Foo = 1",
                                   u"Attributes x.VB_Foo = 1", u"Attribute x.VB_Foo"};
    for (const auto& line : kept) EXPECT_FALSE(vbide::isMemberAttributeLine(line)) << text::toUtf8(line);
    // Accepted variants: a bracketed name with a space, leading blanks with mixed case and a
    // second dotted part, and no blanks around the equals sign.
    const std::u16string hidden[] = {u"Attribute [Mein Name].VB_VarHelpID = -1", u"\t ATTRIBUTE x.vb_a.VB_b = \"\"",
                                     u"Attribute x.VB_VarHelpID=-1"};
    for (const auto& line : hidden) EXPECT_TRUE(vbide::isMemberAttributeLine(line)) << text::toUtf8(line);
}

TEST(HiddenLines, UnterminatedBlocksAreReported) {
    EXPECT_FALSE(vbide::endOfVersionBlock(vbide::splitPhysicalLines(u"VERSION 1.0 CLASS\nBEGIN\nx"),
                                          ModuleFileKind::Class));
    // The single End closes Y and leaves X open.
    EXPECT_FALSE(vbide::endOfVersionBlock(vbide::splitPhysicalLines(u"VERSION 5.00\nBegin X F\n Begin Y\n End\n"),
                                          ModuleFileKind::Form));
    // A class without the block is fine.
    EXPECT_EQ(vbide::endOfVersionBlock(vbide::splitPhysicalLines(u"Attribute VB_Name = \"K\""), ModuleFileKind::Class),
              0u);
}

TEST(ComponentName, FromVbNameOrNothing) {
    // The name is found in any letter case, even though this VERSION block is never closed.
    EXPECT_EQ(vbide::componentNameOf(vbide::splitPhysicalLines(u"VERSION 1.0 CLASS\nattribute vb_name = \"Kunde\"")),
              u"Kunde");
    EXPECT_FALSE(vbide::componentNameOf(vbide::splitPhysicalLines(u"Option Explicit")).has_value());
}

}  // namespace
