#pragma once
// The object model held in memory: projects, components and their lines.
// UI effects (a pane shown, a selection set, the active project changed,
// lines edited) go out to an optional EditorListener; without one they only
// change the model.

#include "line_buffer.h"
#include "memory_extensibility.h"
#include "procedure_map.h"
#include "source_origin.h"
#include "vbide.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vbide {

class MemoryVBE;
class MemoryVBProject;
class MemoryVBComponent;
class MemoryCodeModule;

class EditorListener {
public:
    virtual ~EditorListener() = default;
    virtual void codePaneShown(CodePane& /*pane*/) {}
    virtual void selectionChanged(CodePane& /*pane*/) {}
    virtual void activeProjectChanged(VBProject* /*project*/) {}
    virtual void projectsChanged() {}
    virtual void linesChanged(CodeModule& /*module*/) {}
};

class MemoryCodePane final : public CodePane, public std::enable_shared_from_this<MemoryCodePane> {
public:
    explicit MemoryCodePane(std::weak_ptr<MemoryCodeModule> module) : module_(std::move(module)) {}

    std::shared_ptr<vbide::CodeModule> CodeModule() override;
    void Show() override;
    void SetSelection(std::int32_t startLine, std::int32_t startColumn, std::int32_t endLine,
                      std::int32_t endColumn) override;
    void GetSelection(std::int32_t& startLine, std::int32_t& startColumn, std::int32_t& endLine,
                      std::int32_t& endColumn) override;

    std::shared_ptr<MemoryCodeModule> module() const { return module_.lock(); }

private:
    std::weak_ptr<MemoryCodeModule> module_;
    std::int32_t selection_[4] = {1, 1, 1, 1};
};

class MemoryCodeModule final : public CodeModule, public std::enable_shared_from_this<MemoryCodeModule> {
public:
    MemoryCodeModule(std::weak_ptr<MemoryVBComponent> parent, LineBuffer lines);

    std::int32_t CountOfLines() override { return lines_.count(); }
    std::u16string Lines(std::int32_t startLine, std::int32_t count) override;
    bool Find(std::u16string_view target, std::int32_t& startLine, std::int32_t& startColumn,
              std::int32_t& endLine, std::int32_t& endColumn, bool wholeWord, bool matchCase,
              bool patternSearch) override;
    std::u16string ProcOfLine(std::int32_t line, vbext_ProcKind& procKind) override;
    std::shared_ptr<vbide::CodePane> CodePane() override;
    std::shared_ptr<vbide::VBComponent> Parent() override;
    void InsertLines(std::int32_t line, std::u16string_view code) override;
    void DeleteLines(std::int32_t startLine, std::int32_t count) override;
    void ReplaceLine(std::int32_t line, std::u16string_view code) override;

    const LineBuffer& buffer() const { return lines_; }
    std::shared_ptr<MemoryVBE> vbe() const;
    // Takes the lines of the same module loaded afresh (and their procedure
    // map), as when its file changed on disk; the pane stays. False, and
    // nothing changes, when the lines are the same.
    bool takeLinesOf(MemoryCodeModule& fresh);

private:
    void replaceBuffer(std::vector<std::u16string> lines);

    std::weak_ptr<MemoryVBComponent> parent_;
    LineBuffer lines_;
    ProcedureMapper procedures_;  // read as far as ProcOfLine needs
    std::shared_ptr<MemoryCodePane> pane_;
};

class MemoryVBComponent final : public VBComponent, public std::enable_shared_from_this<MemoryVBComponent> {
public:
    MemoryVBComponent(std::u16string name, vbext_ComponentType type) : name_(std::move(name)), type_(type) {}

    std::u16string Name() override { return name_; }
    vbext_ComponentType Type() override { return type_; }
    std::shared_ptr<vbide::CodeModule> CodeModule() override { return module_; }

    // Gives the component a code module holding `lines`.
    void setCode(LineBuffer lines);
    std::shared_ptr<MemoryCodeModule> memoryModule() const { return module_; }
    std::shared_ptr<MemoryVBProject> project() const { return project_.lock(); }
    // Set by the loaders; empty for a component made in the editor.
    const SourceOrigin& origin() const { return origin_; }
    void setOrigin(SourceOrigin origin) { origin_ = std::move(origin); }

private:
    friend class MemoryVBProject;
    std::u16string name_;
    vbext_ComponentType type_;
    std::shared_ptr<MemoryCodeModule> module_;
    SourceOrigin origin_;
    std::weak_ptr<MemoryVBProject> project_;
};

class MemoryVBComponents final : public VBComponents {
public:
    std::int32_t Count() override { return static_cast<std::int32_t>(items_.size()); }
    std::shared_ptr<VBComponent> Item(std::int32_t index) override;
    std::shared_ptr<VBComponent> Item(std::u16string_view name) override;
    std::vector<std::shared_ptr<VBComponent>> Enumerate() override;

    const std::vector<std::shared_ptr<MemoryVBComponent>>& items() const { return items_; }

private:
    friend class MemoryVBProject;
    std::vector<std::shared_ptr<MemoryVBComponent>> items_;
};

class MemoryVBProject final : public VBProject, public std::enable_shared_from_this<MemoryVBProject> {
public:
    MemoryVBProject(std::u16string name, std::u16string fileName);

    std::u16string Name() override { return name_; }
    std::u16string FileName() override { return fileName_; }
    std::shared_ptr<vbide::VBComponents> VBComponents() override { return components_; }

    std::shared_ptr<MemoryVBComponent> addComponent(std::u16string name, vbext_ComponentType type,
                                                    std::optional<LineBuffer> code);
    // Takes in a component made outside any project.
    void adoptComponent(std::shared_ptr<MemoryVBComponent> component);
    const std::vector<std::shared_ptr<MemoryVBComponent>>& components() const { return components_->items(); }
    std::shared_ptr<MemoryVBE> vbe() const { return vbe_.lock(); }
    // Becomes the project `fresh`, loaded afresh from the same source, and
    // empties it: a component of the same name and type stays the same
    // object and takes the new lines and origin (its pane stays open), the
    // others come from `fresh` or go (and belong to no project any more).
    // The listener hears of changed lines and of a changed component list.
    void takeComponentsOf(MemoryVBProject& fresh);

private:
    friend class MemoryVBE;
    std::u16string name_;
    std::u16string fileName_;
    std::shared_ptr<MemoryVBComponents> components_;
    std::weak_ptr<MemoryVBE> vbe_;
};

class MemoryVBProjects final : public VBProjects {
public:
    std::int32_t Count() override { return static_cast<std::int32_t>(items_.size()); }
    std::shared_ptr<VBProject> Item(std::int32_t index) override;

private:
    friend class MemoryVBE;
    std::vector<std::shared_ptr<MemoryVBProject>> items_;
};

class MemoryVBE final : public VBE, public std::enable_shared_from_this<MemoryVBE> {
public:
    MemoryVBE();

    std::shared_ptr<VBProject> ActiveVBProject() override { return active_; }
    std::shared_ptr<vbide::VBProjects> VBProjects() override { return projects_; }
    std::shared_ptr<vbide::CodePane> ActiveCodePane() override { return activePane_; }
    std::shared_ptr<vbide::CommandBars> CommandBars() override { return commandBars_; }
    std::shared_ptr<vbide::Events> Events() override { return events_; }
    std::shared_ptr<vbide::Windows> Windows() override { return windows_; }

    // The editor's own bars: "Add-Ins" (its Add-Ins menu) and "Code Window"
    // (the code window's context menu).
    const std::shared_ptr<MemoryCommandBars>& memoryCommandBars() const { return commandBars_; }
    const std::shared_ptr<MemoryWindows>& memoryWindows() const { return windows_; }
    void setExtensibilityListener(ExtensibilityListener* listener) { *extensibilityListener_ = listener; }

    // The added project becomes the active one.
    void addProject(std::shared_ptr<MemoryVBProject> project);
    void removeProject(const std::shared_ptr<MemoryVBProject>& project);
    void setActiveProject(std::shared_ptr<MemoryVBProject> project);
    const std::vector<std::shared_ptr<MemoryVBProject>>& projects() const { return projects_->items_; }

    void setListener(EditorListener* listener) { listener_ = listener; }
    EditorListener* listener() const { return listener_; }
    void setActiveCodePane(std::shared_ptr<MemoryCodePane> pane) { activePane_ = std::move(pane); }

private:
    std::shared_ptr<MemoryVBProjects> projects_;
    std::shared_ptr<MemoryVBProject> active_;
    std::shared_ptr<MemoryCodePane> activePane_;
    EditorListener* listener_ = nullptr;
    ListenerSlot extensibilityListener_ = std::make_shared<ExtensibilityListener*>(nullptr);
    std::shared_ptr<MemoryCommandBars> commandBars_;
    std::shared_ptr<MemoryEvents> events_;
    std::shared_ptr<MemoryWindows> windows_;
};

}  // namespace vbide
