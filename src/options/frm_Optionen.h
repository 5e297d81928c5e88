#pragma once
// The options dialog: the search word and the case flag, saved to the
// settings store and read back into Suchoptionen.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frm_Optionen final : public QDialog {
    Q_OBJECT

public:
    explicit frm_Optionen(QWidget* parent = nullptr);

    // Creates the dialog afresh, loads it and shows it modally without an
    // owner; it is unloaded when it closes.
    static void ZeigeModal();

    void Form_Load();
    void OptionenAnzeigen();
    void OptionenSpeichern();
    void cmdOK_Click();
    void cmdÜbernehmen_Click();
    void cmdAbbrechen_Click();

    // Escape and the close box cancel.
    void reject() override;

private:
    QLabel* lblToDoSuchwort;
    QLineEdit* txtToDoSuchwort;
    QLabel* lblCaseSensitiv;
    QCheckBox* chkCaseSensitiv;
    QPushButton* cmdOK;
    QPushButton* cmdAbbrechen;
    QPushButton* cmdÜbernehmen;
};
