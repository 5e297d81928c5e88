/*
 * Turns an error number into an exception that carries the number, a German description and a
 * UTF-8 line for what(). Raising with a number alone takes the description from a constant table;
 * raising with a description bypasses that table. Both ways end in the same two-argument
 * constructor.
 */
#include "vb_error.h"

#include "text_codec.h"

#include <array>
#include <utility>

namespace vb {

namespace {
struct Entry {
    std::int32_t number;
    std::u16string_view text;
};

// Searched from the front, so the first entry with a number wins and the order is otherwise free.
// The views point at string literals, which live as long as the program.
constexpr std::array kTexts{
    Entry{err::UngültigerProzeduraufruf, u"Ungültiger Prozeduraufruf oder ungültiges Argument"},
    Entry{err::Überlauf, u"Überlauf"},
    Entry{err::NichtGenügendSpeicher, u"Nicht genügend Speicher"},
    Entry{err::IndexAußerhalb, u"Index außerhalb des gültigen Bereichs"},
    Entry{err::TypenUnverträglich, u"Typen unverträglich"},
    Entry{err::InternerFehler, u"Interner Fehler"},
    Entry{err::DateinameFalsch, u"Dateiname oder -nummer falsch"},
    Entry{err::DateiNichtGefunden, u"Datei nicht gefunden"},
    Entry{err::GeräteEAFehler, u"Geräte-E/A-Fehler"},
    Entry{err::DatenträgerVoll, u"Datenträger voll"},
    Entry{err::ZugriffVerweigert, u"Zugriff verweigert"},
    Entry{err::PfadDateiZugriff, u"Fehler beim Zugriff auf Pfad/Datei"},
    Entry{err::PfadNichtGefunden, u"Pfad nicht gefunden"},
    Entry{err::ObjektNichtFestgelegt, u"Objektvariable oder With-Blockvariable nicht festgelegt"},
    Entry{err::UngültigerEigenschaftswert, u"Ungültiger Eigenschaftswert"},
    Entry{err::ObjektErforderlich, u"Objekt erforderlich"},
    Entry{err::ObjekterstellungNichtMöglich, u"Objekterstellung durch ActiveX-Komponente nicht möglich"},
    Entry{err::NichtUnterstützt, u"Objekt unterstützt diese Eigenschaft oder Methode nicht"},
    Entry{err::FalscheArgumentanzahl, u"Falsche Anzahl an Argumenten oder ungültige Zuweisung zu einer Eigenschaft"},
};
}  // namespace

std::u16string errorDescription(std::int32_t number) {
    for (const auto& entry : kTexts) {
        if (entry.number == number) return std::u16string(entry.text);
    }
    return u"Anwendungs- oder objektdefinierter Fehler";
}

// Members initialise in the order the class declares them, so what_ must read the member
// description_: the parameter has been moved from by then. Error(53) yields "53: Datei nicht
// gefunden".
Error::Error(std::int32_t number, std::u16string description)
    : number_(number), description_(std::move(description)),
      what_(std::to_string(number) + ": " + text::toUtf8(description_)) {}

Error::Error(std::int32_t number) : Error(number, errorDescription(number)) {}

void raise(std::int32_t number) { throw Error(number); }
void raise(std::int32_t number, std::u16string description) {
    throw Error(number, std::move(description));
}

}  // namespace vb
