/*
 * Lists the registered add-ins and lets the user change the connection and the startup flag of the
 * selected one. A toggled check box calls the host, then reload reads the registrations afresh and
 * showSelected sets the boxes from them, so the dialog shows what the host reports and not what
 * was clicked. Signals are blocked while the widgets are filled, because otherwise the filling
 * would look like a user's action. Failures are written to a label after the reload.
 */
#include "addin_manager_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace editor {

AddInManagerDialog::AddInManagerDialog(AddInHost& host, QWidget* parent)
    : QDialog(parent), host_(host), list_(new QTreeWidget(this)), description_(new QLabel(this)),
      loaded_(new QCheckBox(QStringLiteral("&Geladen/Entladen"), this)),
      atStartup_(new QCheckBox(QStringLiteral("Beim &Start laden"), this)), failure_(new QLabel(this)) {
    setObjectName(QStringLiteral("dlgAddInManager"));
    setWindowTitle(QStringLiteral("Add-In-Manager"));
    list_->setObjectName(QStringLiteral("lvwAddIns"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QStringLiteral("Verfügbare Add-Ins"), QStringLiteral("Ladeverhalten")});
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    description_->setObjectName(QStringLiteral("lblBeschreibung"));
    description_->setWordWrap(true);
    loaded_->setObjectName(QStringLiteral("chkGeladen"));
    atStartup_->setObjectName(QStringLiteral("chkBeimStart"));
    failure_->setObjectName(QStringLiteral("lblFehler"));
    failure_->setWordWrap(true);
    failure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failure_->setStyleSheet(QStringLiteral("color: #b00000"));

    auto* behaviour = new QGroupBox(QStringLiteral("Ladeverhalten"), this);
    auto* behaviourLayout = new QVBoxLayout(behaviour);
    behaviourLayout->addWidget(loaded_);
    behaviourLayout->addWidget(atStartup_);
    auto* descriptionBox = new QGroupBox(QStringLiteral("Beschreibung"), this);
    (new QVBoxLayout(descriptionBox))->addWidget(description_);
    auto* lower = new QHBoxLayout;
    lower->addWidget(descriptionBox, 2);
    lower->addWidget(behaviour, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(lower);
    layout->addWidget(failure_);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Runs when the user moves to another row: an old failure message belongs to the row just
    // left. Reloading does not get here, as it blocks the list's signals.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
        failure_->clear();
        showSelected();
    });
    connect(loaded_, &QCheckBox::toggled, this, &AddInManagerDialog::setLoaded);
    connect(atStartup_, &QCheckBox::toggled, this, &AddInManagerDialog::setLoadAtStartup);
    // Fills the list for the first time, once the widgets it writes to are set up.
    reload(0);
    resize(520, 360);
}

// Combines the startup bit with the current connection. With bit 0 set the text is "Start/Geladen"
// or "Start/Entladen"; without it, it is "Geladen" for a connected add-in and empty for the
// others.
QString AddInManagerDialog::behaviourText(const platform::AddInRegistration& addIn) const {
    const QString state = host_.isConnected(addIn.progId) ? QStringLiteral("Geladen") : QStringLiteral("Entladen");
    if ((addIn.loadBehavior & kLoadAtStartup) != 0) return QStringLiteral("Start/") + state;
    return host_.isConnected(addIn.progId) ? state : QString();
}

void AddInManagerDialog::reload(int keepRow) {
    // Clearing the list and choosing a row would otherwise emit currentItemChanged while the list
    // is only partly rebuilt. That is why showSelected is called by hand at the end.
    const QSignalBlocker blocker(list_);
    addIns_ = host_.registrations();
    list_->clear();
    for (const auto& addIn : addIns_) {
        const QString name = QString::fromStdU16String(addIn.friendlyName.empty() ? addIn.progId : addIn.friendlyName);
        list_->addTopLevelItem(new QTreeWidgetItem({name, behaviourText(addIn)}));
    }
    // The number of rows may have shrunk since keepRow was taken: row 5 in a list of 3 becomes row
    // 2, the last one. An empty list has no current item, and showSelected then disables both
    // boxes.
    if (!addIns_.empty()) list_->setCurrentItem(list_->topLevelItem(std::clamp(keepRow, 0, list_->topLevelItemCount() - 1)));
    showSelected();
}

const platform::AddInRegistration* AddInManagerDialog::selected() const {
    // Rows of the list and indexes of addIns_ match because reload fills both in the same order.
    // The returned pointer is valid only until the next reload replaces addIns_.
    const int row = list_->currentItem() != nullptr ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
    return row >= 0 && row < static_cast<int>(addIns_.size()) ? &addIns_[static_cast<std::size_t>(row)] : nullptr;
}

void AddInManagerDialog::showSelected() {
    const platform::AddInRegistration* addIn = selected();
    // Without the blockers, setChecked would emit toggled, and merely selecting a row could
    // connect an add-in or write to the registry.
    const QSignalBlocker blockLoaded(loaded_);
    const QSignalBlocker blockStartup(atStartup_);
    loaded_->setEnabled(addIn != nullptr);
    atStartup_->setEnabled(addIn != nullptr);
    loaded_->setChecked(addIn != nullptr && host_.isConnected(addIn->progId));
    atStartup_->setChecked(addIn != nullptr && (addIn->loadBehavior & kLoadAtStartup) != 0);
    description_->setText(addIn != nullptr ? QString::fromStdU16String(addIn->description) : QString());
}

void AddInManagerDialog::setLoaded(bool loaded) {
    const platform::AddInRegistration* addIn = selected();
    if (addIn == nullptr) return;
    // Taken before the reload, which deletes the current item.
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    QString failure;
    try {
        if (loaded) {
            host_.connect(*addIn, vbide::ext_ConnectMode::ext_cm_AfterStartup);
        } else {
            host_.disconnect(addIn->progId, vbide::ext_DisconnectMode::ext_dm_UserClosed);
        }
    } catch (const ServerError& error) {
        failure = QString::fromStdU16String(error.message());
        failure_->setToolTip(QString::fromStdString(error.systemDetail()));
    }
    // Also needed after a failure: if connecting failed, the add-in is not connected, so the box
    // the user just ticked is cleared again. From here on addIn no longer points to a valid entry.
    reload(row);
    failure_->setText(failure);
}

void AddInManagerDialog::setLoadAtStartup(bool atStartup) {
    const platform::AddInRegistration* addIn = selected();
    if (addIn == nullptr) return;
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    QString failure;
    try {
        host_.setLoadAtStartup(*addIn, atStartup);
    } catch (const vb::Error& error) {
        failure = QStringLiteral("Das Ladeverhalten kann nicht gespeichert werden: %1")
                      .arg(QString::fromStdU16String(error.description()));
    }
    // Reads the behaviour back from the registry, so after a failed write the box returns to the
    // stored value.
    reload(row);
    failure_->setText(failure);
}

}  // namespace editor
