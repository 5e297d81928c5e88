#pragma once
// The editor's extensibility object model, as far as the add-in uses it.
// References are std::shared_ptr; an empty one is Nothing. Members keep the
// editor's names so code reads like the VBA it stands for.

#include "vbide_extensibility.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vbide {

enum class vbext_ComponentType : std::int32_t {
    vbext_ct_StdModule = 1,
    vbext_ct_ClassModule = 2,
    vbext_ct_MSForm = 3,
    vbext_ct_Document = 100,
};

enum class vbext_ProcKind : std::int32_t {
    vbext_pk_Proc = 0,
    vbext_pk_Let = 1,
    vbext_pk_Set = 2,
    vbext_pk_Get = 3,
};

class CodeModule;
class CodePane;
class VBComponent;
class VBComponents;
class VBProject;
class VBProjects;

class CodePane {
public:
    virtual ~CodePane() = default;
    virtual std::shared_ptr<vbide::CodeModule> CodeModule() = 0;
    // Shows the pane's code window, brings it to the front, makes it the active pane.
    virtual void Show() = 0;
    // Raises error 5 for a position outside the module.
    virtual void SetSelection(std::int32_t startLine, std::int32_t startColumn, std::int32_t endLine,
                              std::int32_t endColumn) = 0;
    virtual void GetSelection(std::int32_t& startLine, std::int32_t& startColumn, std::int32_t& endLine,
                              std::int32_t& endColumn) = 0;
};

class CodeModule {
public:
    virtual ~CodeModule() = default;
    virtual std::int32_t CountOfLines() = 0;
    // Lines start .. start + count - 1, joined by CR LF; no final line break.
    virtual std::u16string Lines(std::int32_t startLine, std::int32_t count) = 0;
    // Searches from (startLine, startColumn) to (endLine, endColumn), both
    // inclusive. On success startLine/startColumn hold the match's first
    // character, endLine/endColumn its line and the column after it.
    virtual bool Find(std::u16string_view target, std::int32_t& startLine, std::int32_t& startColumn,
                      std::int32_t& endLine, std::int32_t& endColumn, bool wholeWord = false,
                      bool matchCase = false, bool patternSearch = false) = 0;
    // Empty name for the declarations section.
    virtual std::u16string ProcOfLine(std::int32_t line, vbext_ProcKind& procKind) = 0;
    virtual std::shared_ptr<vbide::CodePane> CodePane() = 0;
    virtual std::shared_ptr<vbide::VBComponent> Parent() = 0;

    virtual void InsertLines(std::int32_t line, std::u16string_view code) = 0;
    virtual void DeleteLines(std::int32_t startLine, std::int32_t count = 1) = 0;
    virtual void ReplaceLine(std::int32_t line, std::u16string_view code) = 0;
};

class VBComponent {
public:
    virtual ~VBComponent() = default;
    virtual std::u16string Name() = 0;
    virtual vbext_ComponentType Type() = 0;
    // Nothing for a component without code module.
    virtual std::shared_ptr<vbide::CodeModule> CodeModule() = 0;
};

class VBComponents {
public:
    virtual ~VBComponents() = default;
    virtual std::int32_t Count() = 0;
    // By 1-based index, or by name (letter case ignored, as in the editor);
    // error 9 when there is none.
    virtual std::shared_ptr<VBComponent> Item(std::int32_t index) = 0;
    virtual std::shared_ptr<VBComponent> Item(std::u16string_view name) = 0;
    // The components once, in the editor's order (For Each).
    virtual std::vector<std::shared_ptr<VBComponent>> Enumerate() = 0;
};

class VBProject {
public:
    virtual ~VBProject() = default;
    virtual std::u16string Name() = 0;
    // The path of the project's file; empty when it has none.
    virtual std::u16string FileName() = 0;
    virtual std::shared_ptr<vbide::VBComponents> VBComponents() = 0;
};

class VBProjects {
public:
    virtual ~VBProjects() = default;
    virtual std::int32_t Count() = 0;
    virtual std::shared_ptr<VBProject> Item(std::int32_t index) = 0;
};

class VBE {
public:
    virtual ~VBE() = default;
    // Nothing when no project is open.
    virtual std::shared_ptr<VBProject> ActiveVBProject() = 0;
    virtual std::shared_ptr<vbide::VBProjects> VBProjects() = 0;
    // Nothing when no code pane is active.
    virtual std::shared_ptr<vbide::CodePane> ActiveCodePane() = 0;
    virtual std::shared_ptr<vbide::CommandBars> CommandBars() = 0;
    virtual std::shared_ptr<vbide::Events> Events() = 0;
    virtual std::shared_ptr<vbide::Windows> Windows() = 0;
};

}  // namespace vbide
