/*
 * Reads, searches and edits module lines, and keeps panes, components, projects and the editor
 * object in step. InsertLines, DeleteLines and ReplaceLine share one path: check the numbers, copy
 * the buffer to strings, change the copy and hand it to replaceBuffer, which then tells the
 * listener. Shared pointers run down from editor to project, component, module and pane; the links
 * back up are weak, so code that climbs them must expect null. Callers count lines from 1, the
 * vectors from 0.
 */
#include "memory_model.h"

#include "narrow_text.h"
#include "text_find.h"
#include "vb_error.h"

#include <algorithm>

namespace vbide {

namespace {
// Gives at least one line: empty text yields one empty line, and a break at the end yields an
// empty last one. So "a\r\nb\n" becomes "a", "b" and "".
std::vector<std::u16string> splitCode(std::u16string_view code) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t br = code.find_first_of(u"\r\n", start);
        if (br == std::u16string_view::npos) {
            lines.emplace_back(code.substr(start));
            return lines;
        }
        lines.emplace_back(code.substr(start, br - start));
        // CR directly followed by LF is one break of two characters; a lone CR or LF is one. The
        // size test keeps br + 1 in range when CR ends the text.
        start = br + ((code[br] == u'\r' && br + 1 < code.size() && code[br + 1] == u'\n') ? 2 : 1);
    }
}

// Both ends are inclusive. With highest below lowest, as 1 to 0 for an empty module, every line is
// refused.
void requireLine(std::int32_t line, std::int32_t lowest, std::int32_t highest) {
    if (line < lowest || line > highest) vb::raise(vb::err::UngültigerProzeduraufruf);
}
}  // namespace

// --- code pane ---

std::shared_ptr<vbide::CodeModule> MemoryCodePane::CodeModule() { return module_.lock(); }

void MemoryCodePane::Show() {
    auto module = module_.lock();
    if (!module) vb::raise(vb::err::ObjektNichtFestgelegt);
    if (auto vbe = module->vbe()) {
        // Set before the listener is called, so a callback that asks for the active pane gets this
        // one.
        vbe->setActiveCodePane(shared_from_this());
        if (vbe->listener()) vbe->listener()->codePaneShown(*this);
    }
}

void MemoryCodePane::SetSelection(std::int32_t startLine, std::int32_t startColumn, std::int32_t endLine,
                                  std::int32_t endColumn) {
    auto module = module_.lock();
    if (!module) vb::raise(vb::err::ObjektNichtFestgelegt);
    const std::int32_t count = std::max(module->CountOfLines(), 1);
    requireLine(startLine, 1, count);
    requireLine(endLine, startLine, count);
    if (startColumn < 1 || endColumn < 1) vb::raise(vb::err::UngültigerProzeduraufruf);
    // Stored after all the checks, so a refused call leaves the old selection as it was.
    selection_[0] = startLine, selection_[1] = startColumn, selection_[2] = endLine, selection_[3] = endColumn;
    if (auto vbe = module->vbe(); vbe && vbe->listener()) vbe->listener()->selectionChanged(*this);
}

// Gives back what was last stored, or 1, 1, 1, 1 before any SetSelection; edits to the lines do
// not adjust it.
void MemoryCodePane::GetSelection(std::int32_t& startLine, std::int32_t& startColumn, std::int32_t& endLine,
                                  std::int32_t& endColumn) {
    startLine = selection_[0], startColumn = selection_[1], endLine = selection_[2], endColumn = selection_[3];
}

// --- code module ---

MemoryCodeModule::MemoryCodeModule(std::weak_ptr<MemoryVBComponent> parent, LineBuffer lines)
    : parent_(std::move(parent)), lines_(std::move(lines)) {}

// Joins lines with CRLF and puts none after the last. A count of 0 returns empty text before
// startLine is checked.
std::u16string MemoryCodeModule::Lines(std::int32_t startLine, std::int32_t count) {
    if (count < 0) vb::raise(vb::err::UngültigerProzeduraufruf);
    if (count == 0) return {};
    requireLine(startLine, 1, lines_.count());
    // A count reaching past the end is cut: of 10 lines, start 8 and count 5 give 12, cut to 10.
    // The sum is 64-bit because a huge count would overflow 32 bits.
    const auto last = static_cast<std::int32_t>(
        std::min<std::int64_t>(lines_.count(), std::int64_t{startLine} + (count - 1)));
    if (last == startLine) return lines_.line(startLine);
    constexpr std::u16string_view kBreak = u"\r\n";
    const LineBuffer::Bounds& bounds = lines_.bounds();
    const auto first = static_cast<std::size_t>(startLine - 1);
    const auto end = static_cast<std::size_t>(last);
    // Sized exactly beforehand, since the loop below writes through a raw pointer. Lines "ab", "c"
    // and "" need 2 breaks of 2 plus 3 characters, so 7.
    std::size_t size = (end - first - 1) * kBreak.size();
    for (std::size_t i = first; i < end; ++i) size += bounds.end(i) - bounds.start(i);
    std::u16string result(size, u'\0');
    char16_t* to = result.data();
    const std::string_view bytes = lines_.narrow();
    const std::u16string_view wide = lines_.wide();
    for (std::size_t i = first; i < end; ++i) {
        if (i > first) to = std::copy(kBreak.begin(), kBreak.end(), to);
        const std::size_t start = bounds.start(i);
        const std::size_t length = bounds.end(i) - start;
        // Narrow text has one byte per character, so the same start and length serve both forms.
        if (lines_.isNarrow()) {
            narrow::widen(std::string_view(bytes.data() + start, length), to);
        } else {
            std::copy_n(wide.data() + start, length, to);
        }
        to += length;
    }
    return result;
}

// The four positions go in as the search range and come out as the match, which lies within one
// line. Without a match they keep their values.
bool MemoryCodeModule::Find(std::u16string_view target, std::int32_t& startLine, std::int32_t& startColumn,
                            std::int32_t& endLine, std::int32_t& endColumn, bool wholeWord, bool matchCase,
                            bool patternSearch) {
    if (patternSearch) vb::raise(vb::err::NichtUnterstützt);
    const auto match = findText(lines_, needleFor(target, matchCase),
                                FindRange{startLine, startColumn, endLine, endColumn}, wholeWord);
    if (!match) return false;
    startLine = match->line;
    startColumn = match->column;
    endLine = match->line;
    endColumn = match->endColumn;
    return true;
}

// A line outside any procedure gives an empty name and the kind vbext_pk_Proc. Names are read from
// lines_ through the span, so the map must belong to the current buffer.
std::u16string MemoryCodeModule::ProcOfLine(std::int32_t line, vbext_ProcKind& procKind) {
    requireLine(line, 1, lines_.count());
    const ProcedureSpan* span = procedures_.procedureOf(lines_, line);
    procKind = span ? span->kind : vbext_ProcKind::vbext_pk_Proc;
    return span ? ProcedureMapper::nameOf(lines_, *span) : std::u16string();
}

std::shared_ptr<vbide::CodePane> MemoryCodeModule::CodePane() {
    // Made on first use and then kept, so callers share one pane and its selection. The pane
    // points back weakly, or module and pane would keep each other alive.
    if (!pane_) pane_ = std::make_shared<MemoryCodePane>(weak_from_this());
    return pane_;
}

std::shared_ptr<vbide::VBComponent> MemoryCodeModule::Parent() { return parent_.lock(); }

// Null when any link is missing: the component is gone, it is in no project, or the project is in
// no editor.
std::shared_ptr<MemoryVBE> MemoryCodeModule::vbe() const {
    auto component = parent_.lock();
    auto project = component ? component->project() : nullptr;
    return project ? project->vbe() : nullptr;
}

void MemoryCodeModule::replaceBuffer(std::vector<std::u16string> lines) {
    lines_ = LineBuffer(lines);
    // The old map describes the old lines, so it goes before the listener can ask about a
    // procedure.
    procedures_ = ProcedureMapper();
    if (auto editor = vbe(); editor && editor->listener()) editor->listener()->linesChanged(*this);
}

bool MemoryCodeModule::takeLinesOf(MemoryCodeModule& fresh) {
    if (fresh.lines_.sameLinesAs(lines_)) return false;
    lines_ = std::move(fresh.lines_);
    // Buffer and map move together so that they still match; `fresh` is not to be read afterwards.
    procedures_ = std::move(fresh.procedures_);
    if (auto editor = vbe(); editor && editor->listener()) editor->listener()->linesChanged(*this);
    return true;
}

void MemoryCodeModule::InsertLines(std::int32_t line, std::u16string_view code) {
    requireLine(line, 1, lines_.count() + 1);
    auto lines = lines_.toLines();
    auto added = splitCode(code);
    lines.insert(lines.begin() + (line - 1), added.begin(), added.end());
    replaceBuffer(std::move(lines));
}

// A range past the last line is refused, where Lines() cuts it: with 5 lines, start 4 and count 3
// raises.
void MemoryCodeModule::DeleteLines(std::int32_t startLine, std::int32_t count) {
    requireLine(startLine, 1, lines_.count());
    if (count < 1 || startLine + (count - 1) > lines_.count()) vb::raise(vb::err::UngültigerProzeduraufruf);
    auto lines = lines_.toLines();
    lines.erase(lines.begin() + (startLine - 1), lines.begin() + (startLine - 1 + count));
    replaceBuffer(std::move(lines));
}

// The new code may hold several lines, so the module can grow; empty code leaves one blank line.
void MemoryCodeModule::ReplaceLine(std::int32_t line, std::u16string_view code) {
    requireLine(line, 1, lines_.count());
    auto lines = lines_.toLines();
    auto replacement = splitCode(code);
    lines.erase(lines.begin() + (line - 1));
    lines.insert(lines.begin() + (line - 1), replacement.begin(), replacement.end());
    replaceBuffer(std::move(lines));
}

// --- component, components ---

void MemoryVBComponent::setCode(LineBuffer lines) {
    // Makes a new module object, so modules and panes already handed out stay with the old one.
    // weak_from_this() needs the component to be owned by a shared_ptr already.
    module_ = std::make_shared<MemoryCodeModule>(weak_from_this(), std::move(lines));
}

std::shared_ptr<VBComponent> MemoryVBComponents::Item(std::int32_t index) {
    if (index < 1 || index > Count()) vb::raise(vb::err::IndexAußerhalb);
    return items_[static_cast<std::size_t>(index - 1)];
}

// Both names are folded before comparing, and the first match wins. An unknown name raises and
// does not return null.
std::shared_ptr<VBComponent> MemoryVBComponents::Item(std::u16string_view name) {
    const std::u16string wanted = foldText(name);
    for (const auto& item : items_) {
        if (foldText(item->Name()) == wanted) return item;
    }
    vb::raise(vb::err::IndexAußerhalb);
}

// A copy of the list, so adding components does not disturb a caller's loop; the components
// themselves are shared.
std::vector<std::shared_ptr<VBComponent>> MemoryVBComponents::Enumerate() {
    return {items_.begin(), items_.end()};
}

// --- project, projects, editor ---

MemoryVBProject::MemoryVBProject(std::u16string name, std::u16string fileName)
    : name_(std::move(name)), fileName_(std::move(fileName)), components_(std::make_shared<MemoryVBComponents>()) {}

std::shared_ptr<MemoryVBComponent> MemoryVBProject::addComponent(std::u16string name, vbext_ComponentType type,
                                                                 std::optional<LineBuffer> code) {
    auto component = std::make_shared<MemoryVBComponent>(std::move(name), type);
    component->project_ = weak_from_this();
    // Without code the component has no module and CodeModule() returns null.
    if (code) component->setCode(std::move(*code));
    components_->items_.push_back(component);
    return component;
}

void MemoryVBProject::adoptComponent(std::shared_ptr<MemoryVBComponent> component) {
    component->project_ = weak_from_this();
    components_->items_.push_back(std::move(component));
}

// The new order is that of `fresh`. With A and B here and A and C there, the old A stays with new
// lines, C moves in and B loses its project.
void MemoryVBProject::takeComponentsOf(MemoryVBProject& fresh) {
    const std::vector<std::shared_ptr<MemoryVBComponent>> before = components_->items_;
    std::vector<std::shared_ptr<MemoryVBComponent>> remaining = before;
    std::vector<std::shared_ptr<MemoryVBComponent>> after;
    // Kept modules and the fresh ones whose lines they take.
    std::vector<std::pair<std::shared_ptr<MemoryCodeModule>, std::shared_ptr<MemoryCodeModule>>> relined;
    for (const auto& incoming : fresh.components_->items_) {
        // Names must be equal exactly here, unlike in Item(). A component without a module on
        // either side does not match, so the incoming one replaces it.
        const auto same = std::find_if(remaining.begin(), remaining.end(), [&](const auto& kept) {
            return kept && kept->name_ == incoming->name_ && kept->type_ == incoming->type_ && kept->module_ &&
                   incoming->module_;
        });
        if (same == remaining.end()) {
            incoming->project_ = weak_from_this();
            after.push_back(incoming);
            continue;
        }
        // Moving out leaves a null slot, so an old component is matched once at most, and what is
        // left in `remaining` has gone.
        std::shared_ptr<MemoryVBComponent> kept = std::move(*same);
        kept->origin_ = std::move(incoming->origin_);
        relined.emplace_back(kept->module_, incoming->module_);
        after.push_back(std::move(kept));
    }
    fresh.components_->items_.clear();
    components_->items_ = after;
    for (const auto& gone : remaining) {
        // The active pane check below relies on this: a component that went no longer reports a
        // project.
        if (gone) gone->project_.reset();
    }
    auto editor = vbe();
    // Compares pointers in order, so a mere reordering also counts as a change.
    if (editor && before != after) {
        // The active pane may have belonged to a component that went.
        if (auto pane = std::dynamic_pointer_cast<MemoryCodePane>(editor->ActiveCodePane())) {
            auto module = pane->module();
            auto component = module ? std::dynamic_pointer_cast<MemoryVBComponent>(module->Parent()) : nullptr;
            if (!component || !component->project()) editor->setActiveCodePane(nullptr);
        }
        if (editor->listener()) editor->listener()->projectsChanged();
    }
    // Done last, so a linesChanged callback sees the finished component list. `relined` holds the
    // incoming modules, which keeps them alive after the clear above.
    for (const auto& [kept, incoming] : relined) kept->takeLinesOf(*incoming);
}

std::shared_ptr<VBProject> MemoryVBProjects::Item(std::int32_t index) {
    if (index < 1 || index > Count()) vb::raise(vb::err::IndexAußerhalb);
    return items_[static_cast<std::size_t>(index - 1)];
}

// extensibilityListener_ is declared before commandBars_ and windows_ and so is initialised first;
// declared after them, it would be copied before it exists.
MemoryVBE::MemoryVBE()
    : projects_(std::make_shared<MemoryVBProjects>()),
      commandBars_(std::make_shared<MemoryCommandBars>(extensibilityListener_)),
      events_(std::make_shared<MemoryEvents>()),
      windows_(std::make_shared<MemoryWindows>(extensibilityListener_)) {
    commandBars_->addBar(u"Add-Ins");
    commandBars_->addBar(u"Code Window");
}

void MemoryVBE::addProject(std::shared_ptr<MemoryVBProject> project) {
    project->vbe_ = weak_from_this();
    projects_->items_.push_back(project);
    // During this call the previously active project is still the active one; setActiveProject
    // follows with its own callback.
    if (listener_) listener_->projectsChanged();
    setActiveProject(std::move(project));
}

void MemoryVBE::removeProject(const std::shared_ptr<MemoryVBProject>& project) {
    auto& items = projects_->items_;
    items.erase(std::remove(items.begin(), items.end(), project), items.end());
    if (activePane_) {
        auto module = activePane_->module();
        auto component = module ? std::dynamic_pointer_cast<MemoryVBComponent>(module->Parent()) : nullptr;
        // Dropped before the listener is called. A pane whose component no longer exists is
        // dropped as well.
        if (!component || component->project() == project) activePane_.reset();
    }
    if (listener_) listener_->projectsChanged();
    // The last project left takes over, or none: removing active P3 from P1, P2, P3 activates P2.
    // Removing an inactive project leaves the active one alone.
    if (active_ == project) setActiveProject(items.empty() ? nullptr : items.back());
}

void MemoryVBE::setActiveProject(std::shared_ptr<MemoryVBProject> project) {
    active_ = std::move(project);
    // Called even when the same project is set again; the pointer is null when no project is
    // active.
    if (listener_) listener_->activeProjectChanged(active_.get());
}

}  // namespace vbide
