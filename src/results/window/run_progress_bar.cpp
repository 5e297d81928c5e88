#include "run_progress_bar.h"

#include <QScopedValueRollback>
#include <QStyleOptionProgressBar>

namespace results {

void RunProgressBar::step(int value) {
    const QScopedValueRollback<bool> stepping(stepping_, true);
    setValue(value);
}

// A default option has no groove: the bar then asks for no repaint, which
// it could not make anyway.
void RunProgressBar::initStyleOption(QStyleOptionProgressBar* option) const {
    if (stepping_ && !updatesEnabled()) return;
    QProgressBar::initStyleOption(option);
}

}  // namespace results
