#pragma once
// The code window of one code module: its lines 1..CountOfLines, read
// only, with the line numbers beside them and the pane's selection as the
// caret.

#include "memory_model.h"

#include <QPlainTextEdit>

#include <memory>

namespace editor {

class CodePaneView final : public QPlainTextEdit {
    Q_OBJECT
public:
    CodePaneView(std::shared_ptr<vbide::MemoryCodeModule> module, QWidget* parent = nullptr);

    std::shared_ptr<vbide::MemoryCodeModule> module() const { return module_.lock(); }
    std::shared_ptr<vbide::MemoryCodePane> pane() const;

    // Reloads the module's lines, keeping the caret where it can.
    void reload();
    // Places caret and selection as the pane's GetSelection says.
    void applyPaneSelection();
    // How many lines carry a number: the module's CountOfLines.
    std::int32_t numberedLines() const { return numberedLines_; }
    int lineNumberAreaWidth() const;
    // The menu shown on a right click, after the text's own entries.
    void setContextActions(QMenu* menu) { contextActions_ = menu; }

    // A module line as the view holds it: characters the text document
    // would take for a paragraph end are shown as U+FFFD, so one module
    // line is always one block.
    static QString displayLine(std::u16string_view line);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class LineNumberArea;
    void paintLineNumbers(QPaintEvent* event);
    void updateLineNumberArea(const QRect& rect, int dy);

    std::weak_ptr<vbide::MemoryCodeModule> module_;
    QWidget* lineNumberArea_;
    QMenu* contextActions_ = nullptr;
    std::int32_t numberedLines_ = 0;
};

}  // namespace editor
