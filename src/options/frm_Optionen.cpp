/*
 * Builds the options dialog in code and moves two settings between its controls and the settings
 * store. Loading fills the controls from Suchoptionen, not from the store. OK and Übernehmen write
 * the controls to the store and then read it back into Suchoptionen, so the write has to come
 * first. Cancelling leaves both the store and Suchoptionen as they are.
 */
#include "frm_Optionen.h"

#include "Suchoptionen.h"
#include "error_report.h"
#include "frame_centring.h"
#include "mdl_Optionen.h"
#include "platform.h"
#include "twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

namespace {

constexpr std::u16string_view kFormular = u"Formular frm_Optionen";

// Takes twips relative to the parent widget, the same unit as the dialog's size, so both scale
// together.
void place(QWidget& control, double left, double top, double width, double height) {
    const twips::PixelRect r = twips::toPixels(left, top, width, height);
    control.setGeometry(r.left, r.top, r.width, r.height);
}

QLabel* rightAlignedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* result = new QPushButton(text, parent);
    // fromUtf8 keeps the Ü in the name cmdÜbernehmen intact.
    result->setObjectName(QString::fromUtf8(name));
    return result;
}

}  // namespace

frm_Optionen::frm_Optionen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frm_Optionen"));
    setWindowTitle(QStringLiteral("Optionen"));
    // Where Tahoma is missing, a font of its narrow build keeps the texts in their boxes.
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(twips::toPixels(4695), twips::toPixels(1920));

    // The dialog is the parent of each control and deletes it; the pointer members own nothing.
    lblToDoSuchwort = rightAlignedLabel(this, "lblToDoSuchwort", QStringLiteral("Suchwort für ToDos:"));
    place(*lblToDoSuchwort, 240, 240, 1515, 195);
    txtToDoSuchwort = new QLineEdit(this);
    txtToDoSuchwort->setObjectName(QStringLiteral("txtToDoSuchwort"));
    place(*txtToDoSuchwort, 1920, 180, 2595, 285);
    lblCaseSensitiv = rightAlignedLabel(this, "lblCaseSensitiv", QStringLiteral("Case sensitiv:"));
    place(*lblCaseSensitiv, 240, 600, 1515, 195);
    chkCaseSensitiv = new QCheckBox(this);
    chkCaseSensitiv->setObjectName(QStringLiteral("chkCaseSensitiv"));
    place(*chkCaseSensitiv, 1920, 600, 255, 255);
    lblToDoSuchwort->setBuddy(txtToDoSuchwort);
    lblCaseSensitiv->setBuddy(chkCaseSensitiv);

    // Buttons are 1095 wide with gaps of 120: 990 + 1095 + 120 = 2205, then 2205 + 1095 + 120 =
    // 3420. The last one ends at 4515, flush with the text box (1920 + 2595).
    cmdOK = button(this, "cmdOK", QStringLiteral("OK"));
    place(*cmdOK, 990, 1395, 1095, 375);
    cmdAbbrechen = button(this, "cmdAbbrechen", QStringLiteral("Abbrechen"));
    place(*cmdAbbrechen, 2205, 1395, 1095, 375);
    cmdÜbernehmen = button(this, "cmdÜbernehmen", QStringLiteral("Übernehmen"));
    place(*cmdÜbernehmen, 3420, 1395, 1095, 375);
    cmdOK->setDefault(true);

    // Each call puts its second control behind its first, so the calls have to follow the chain
    // from front to back.
    setTabOrder(cmdOK, cmdAbbrechen);
    setTabOrder(cmdAbbrechen, cmdÜbernehmen);
    setTabOrder(cmdÜbernehmen, txtToDoSuchwort);
    setTabOrder(txtToDoSuchwort, chkCaseSensitiv);
    // The chain starts at cmdOK, so the focus is set by hand to let typing begin in the search
    // word.
    txtToDoSuchwort->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(cmdÜbernehmen, &QPushButton::clicked, this, [this] { cmdÜbernehmen_Click(); });
}

void frm_Optionen::ZeigeModal() {
    frm_Optionen dialog;
    // Has to come before exec(), which returns only once the dialog has closed.
    dialog.Form_Load();
    dialog.exec();
}

void frm_Optionen::Form_Load() {
    vb::trap({kFormular, u"Form_Load"}, [&] {
        platform::centreFrameOnScreen(*this, platform::current().shell().screenSize());
        OptionenAnzeigen();
    });
}

void frm_Optionen::OptionenAnzeigen() {
    vb::trap({kFormular, u"OptionenAnzeigen"}, [&] {
        txtToDoSuchwort->setText(QString::fromStdU16String(Suchoptionen.ToDoSuchwort));
        // VB's True is -1; the box's state is its absolute value.
        chkCaseSensitiv->setChecked(std::abs(Suchoptionen.CaseSensitiv ? -1 : 0) == 1);
    });
}

void frm_Optionen::OptionenSpeichern() {
    // OptionenSchreiben lets its failures through; they end in this trap, so the callers still go
    // on to read the store back.
    vb::trap({kFormular, u"OptionenSpeichern"}, [&] {
        mdl_Optionen::OptionenSchreiben(txtToDoSuchwort->text().toStdU16String(), chkCaseSensitiv->isChecked());
    });
}

void frm_Optionen::cmdOK_Click() {
    vb::trap({kFormular, u"cmdOK_Click"}, [&] {
        OptionenSpeichern();
        mdl_Optionen::OptionenLesen();
        done(QDialog::Accepted);
    });
}

// Does the work of OK but leaves the dialog open; a later Abbrechen does not undo what was saved
// here.
void frm_Optionen::cmdÜbernehmen_Click() {
    vb::trap({kFormular, u"cmdÜbernehmen_Click"}, [&] {
        OptionenSpeichern();
        mdl_Optionen::OptionenLesen();
    });
}

void frm_Optionen::cmdAbbrechen_Click() {
    // Calls done() and not reject(), because the override of reject() leads back here and would
    // recurse without end.
    vb::trap({kFormular, u"cmdAbbrechen_Click"}, [&] { done(QDialog::Rejected); });
}

void frm_Optionen::reject() { cmdAbbrechen_Click(); }
