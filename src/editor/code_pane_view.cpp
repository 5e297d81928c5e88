/*
 * Shows a code module's lines in a read-only text widget with a strip of line numbers in its left
 * margin. The view holds the module only weakly and works on a copy of its text, so reload must
 * run after the module changes and before applyPaneSelection places a selection in the new text.
 * Each module line becomes one text block, and the line numbers and the conversion of line and
 * column to a text position rest on that. The strip is a child widget that leaves its painting to
 * the view, which knows the block geometry.
 */
#include "code_pane_view.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>

namespace editor {

class LineNumberArea final : public QWidget {
public:
    explicit LineNumberArea(CodePaneView* view) : QWidget(view), view_(view) {
        setObjectName(QStringLiteral("lineNumberArea"));
    }
    QSize sizeHint() const override { return {view_->lineNumberAreaWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { view_->paintLineNumbers(event); }

private:
    CodePaneView* view_;
};

CodePaneView::CodePaneView(std::shared_ptr<vbide::MemoryCodeModule> module, QWidget* parent)
    : QPlainTextEdit(parent), module_(module), lineNumberArea_(new LineNumberArea(this)) {
    setObjectName(QStringLiteral("codePane"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(this, &QPlainTextEdit::blockCountChanged, this,
            [this] { setViewportMargins(lineNumberAreaWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this, &CodePaneView::updateLineNumberArea);
    reload();
}

std::shared_ptr<vbide::MemoryCodePane> CodePaneView::pane() const {
    // Null both when the module is gone and when its pane is of another type.
    auto code = module();
    return code ? std::dynamic_pointer_cast<vbide::MemoryCodePane>(code->CodePane()) : nullptr;
}

QString CodePaneView::displayLine(std::u16string_view line) {
    QString shown = QString::fromStdU16String(std::u16string(line));
    for (QChar& c : shown) {
        const char16_t unit = c.unicode();
        if (unit == QChar::ParagraphSeparator || unit == 0xFDD0 || unit == 0xFDD1 || unit == u'\r' ||
            unit == u'\n') {
            // One unit replaces one unit, so the length and the columns after it stay the same:
            // "a", carriage return, "b" remains three units long, with "b" in column 3.
            c = QChar::ReplacementCharacter;
        }
    }
    return shown;
}

void CodePaneView::reload() {
    auto code = module();
    // Stands in when the module is gone; the view then shows no text and no numbers. It is
    // declared outside the expression because lines refers to it.
    const vbide::LineBuffer empty;
    const vbide::LineBuffer& lines = code ? code->buffer() : empty;
    // Set before setPlainText, whose blockCountChanged signal computes the margin from this count.
    numberedLines_ = lines.count();
    QStringList shown;
    shown.reserve(numberedLines_);
    for (std::int32_t line = 1; line <= numberedLines_; ++line) shown.push_back(displayLine(lines.line(line)));
    const int position = textCursor().position();
    setPlainText(shown.join(u'\n'));
    QTextCursor cursor = textCursor();
    // The caret keeps its character offset, not its line. characterCount includes the final
    // paragraph end, so one less is the last valid position: an offset of 120 in a new text of 50
    // characters becomes 50.
    cursor.setPosition(std::min(position, document()->characterCount() - 1));
    setTextCursor(cursor);
    // Repeated here because the signal stays silent when the number of blocks is unchanged, as on
    // the first load of a module with one line or none.
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
    lineNumberArea_->update();
}

void CodePaneView::applyPaneSelection() {
    auto shownPane = pane();
    if (!shownPane) return;
    std::int32_t startLine = 1, startColumn = 1, endLine = 1, endColumn = 1;
    shownPane->GetSelection(startLine, startColumn, endLine, endColumn);
    const auto positionOf = [this](std::int32_t line, std::int32_t column) {
        const QTextBlock block = document()->findBlockByNumber(std::max(line, 1) - 1);
        if (!block.isValid()) return document()->characterCount() - 1;
        // Lines and columns count from 1, blocks and offsets from 0. The block length includes the
        // paragraph end, so "Dim x" has length 6: column 3 gives offset 2, and column 40 is held
        // at 5, the end of the line. A line past the last block gives the end of the text.
        return block.position() + std::clamp(column - 1, 0, block.length() - 1);
    };
    QTextCursor cursor(document());
    cursor.setPosition(positionOf(startLine, startColumn));
    // The first setPosition sets the anchor at the start, and this one moves only the caret, so
    // the caret stands at the end of the selection.
    cursor.setPosition(positionOf(endLine, endColumn), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

int CodePaneView::lineNumberAreaWidth() const {
    int digits = 1;
    // Counts decimal digits by dividing: 1234, 123, 12, 1 takes three steps and gives 4 digits.
    // Zero lines still reserve room for one.
    for (std::int32_t rest = std::max(numberedLines_, 1); rest >= 10; rest /= 10) ++digits;
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void CodePaneView::updateLineNumberArea(const QRect& rect, int dy) {
    if (dy != 0) {
        // Vertical scrolling moves the pixels already painted; otherwise only the changed band is
        // repainted.
        lineNumberArea_->scroll(0, dy);
    } else {
        lineNumberArea_->update(0, rect.y(), lineNumberArea_->width(), rect.height());
    }
}

void CodePaneView::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The strip is not part of the scroll area's layout, so it has to be placed by hand over the
    // left margin kept free for it.
    lineNumberArea_->setGeometry(QRect(area.left(), area.top(), lineNumberAreaWidth(), area.height()));
}

void CodePaneView::paintLineNumbers(QPaintEvent* event) {
    QPainter painter(lineNumberArea_);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int right = lineNumberArea_->width() - 4;
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        const int number = block.blockNumber() + 1;
        // An empty text document still has one block. With a count of 0 the loop ends here, and
        // that block gets no number.
        if (number > numberedLines_) break;
        if (block.isVisible() && top + height >= event->rect().top()) {
            painter.drawText(0, top, right, fontMetrics().height(), Qt::AlignRight, QString::number(number));
        }
        top += height;
        block = block.next();
    }
}

void CodePaneView::contextMenuEvent(QContextMenuEvent* event) {
    // The caller owns the standard menu, so it is deleted on return; exec blocks until the menu
    // closes. The added actions are only shown in it and still belong to their owner.
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (contextActions_ != nullptr && !contextActions_->actions().isEmpty()) {
        menu->addSeparator();
        menu->addActions(contextActions_->actions());
    }
    menu->exec(event->globalPos());
}

}  // namespace editor
