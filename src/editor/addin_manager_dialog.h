#pragma once
// The add-in manager: the registered add-ins with their load behaviour;
// "Geladen/Entladen" connects or disconnects the selected one, "Beim Start
// laden" sets bit 0 of its load behaviour. Changes take effect at once.

#include "addin_host.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QTreeWidget;

namespace editor {

class AddInManagerDialog final : public QDialog {
    Q_OBJECT
public:
    AddInManagerDialog(AddInHost& host, QWidget* parent = nullptr);

    QTreeWidget* list() const { return list_; }

private:
    void reload(int keepRow);
    void showSelected();
    void setLoaded(bool loaded);
    void setLoadAtStartup(bool atStartup);
    const platform::AddInRegistration* selected() const;
    QString behaviourText(const platform::AddInRegistration& addIn) const;

    AddInHost& host_;
    std::vector<platform::AddInRegistration> addIns_;
    QTreeWidget* list_;
    QLabel* description_;
    QCheckBox* loaded_;
    QCheckBox* atStartup_;
    QLabel* failure_;
};

}  // namespace editor
