#pragma once
// The About dialog: name, description, version, the maker's copyright line
// and web address as a link label, one OK button.

#include <QDialog>

#include <cstdint>
#include <string>

#include "file_version.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frm_About final : public QDialog {
    Q_OBJECT

public:
    explicit frm_About(QWidget* owner = nullptr);

    // Creates the dialog afresh, centred on the screen, loads it and shows
    // it modally, owned by `owner`; it is unloaded when it closes.
    static void ZeigeModal(QWidget* owner);

    void Form_Load();
    void cmdOK_Click();
    void txtHyperlink_Click();
    void txtHyperlink_MouseMove(int Button, int Shift, float X, float Y);

    // Enter and Esc both press OK.
    void reject() override;

    // "Version " and major.minor.revision.
    static std::u16string VersionText(const file_version::FileVersion& version);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblTitle;
    QLabel* lblBeschreibung;
    QLabel* lblVersion;
    QLabel* lblCopyright;
    QLineEdit* txtHyperlink;
    QPushButton* cmdOK;
    bool doppelklickLäuft = false;
};
