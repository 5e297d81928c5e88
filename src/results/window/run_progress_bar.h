#pragma once
// The progress bar of a run. QProgressBar works out a whole style option
// for every new value (formatting its text, though the text is not shown)
// only to decide whether to repaint at once; while its updates are off it
// cannot repaint, so a step skips that work. Painting is QProgressBar's own.

#include <QProgressBar>

namespace results {

class RunProgressBar final : public QProgressBar {
public:
    explicit RunProgressBar(QWidget* parent = nullptr) : QProgressBar(parent) {}

    // setValue, without the style option while updates are off.
    void step(int value);

protected:
    void initStyleOption(QStyleOptionProgressBar* option) const override;

private:
    bool stepping_ = false;
};

}  // namespace results
