/*
 * Builds module sources as code page bytes, with the attribute lines the editor hides in front of
 * the code. moduleSource writes the text, makeModule pairs it with a kind, and sampleProject puts
 * together four modules, one of each kind. The kind goes to both functions and has to be the same
 * in both, since one shapes the text and the other the module's entry. Other tests rely on the
 * sample's names, order and line counts.
 */
#include "sample_projects.h"

namespace office_test {

std::string moduleSource(const std::string& name, const std::string& code, Kind kind) {
    std::string text = "Attribute VB_Name = \"" + name + "\"\r\n";
    if (kind == Kind::Document) text += "Attribute VB_Base = \"0{00020819-0000-0000-C000-000000000046}\"\r\n";
    if (kind != Kind::Standard) {
        text += "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
                "Attribute VB_PredeclaredId = True\r\nAttribute VB_Exposed = False\r\n";
    }
    return text + code;
}

TestModule makeModule(const std::string& name, std::string source, Kind kind) {
    TestModule module;
    module.name = name;
    module.source = std::move(source);
    module.kind = kind;
    return module;
}

TestProject sampleProject() {
    TestProject project;
    project.name = "Mappe";
    // "aufr\xE4umen" is Windows-1252, not UTF-8. Kunde has an attribute line inside its property,
    // so hiding just the header at the top would not be enough.
    project.modules = {
        makeModule("DieseArbeitsmappe", moduleSource("DieseArbeitsmappe", "", Kind::Document), Kind::Document),
        makeModule("Modul1", moduleSource("Modul1", "Option Explicit\r\n\r\nSub Start()\r\n    ' ToDo: aufr\xE4umen\r\nEnd Sub\r\n")),
        makeModule("Kunde",
                   moduleSource("Kunde",
                                "Private mName As String\r\nPublic Property Get Name() As String\r\n"
                                "Attribute Name.VB_UserMemId = 0\r\n    Name = mName\r\nEnd Property\r\n",
                                Kind::Class),
                   Kind::Class),
        makeModule("Eingabe", moduleSource("Eingabe", "Private Sub UserForm_Click()\r\nEnd Sub\r\n", Kind::Form),
                   Kind::Form),
    };
    return project;
}

}  // namespace office_test
