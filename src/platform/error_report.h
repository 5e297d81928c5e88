#pragma once
// The standard error report and the one helper every procedure uses to
// trap its failures.

#include "vb_error.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

// Where a failure happened: the object label line ("Modul mdl_FindeToDos",
// "Benutzerdokument docAddIn", ...) and the procedure name.
struct Where {
    std::u16string_view objectLabel;
    std::u16string_view procedure;
};

struct ReportExtras {
    std::u16string title;                 // empty: no title of its own
    std::optional<std::u16string> extraLine;  // stands before "Fehler-Nr.: "
};

// The report text: its lines joined by CR LF.
std::u16string errorReportText(const Where& where, const Error& error,
                               const std::optional<std::u16string>& extraLine = std::nullopt);

// Shows the report as a critical message box with an OK button.
void showErrorReport(const Where& where, const Error& error, const ReportExtras& extras = {});

// Maps any exception that escaped a procedure to the editor's error.
Error errorOf(std::exception_ptr failure);

// Runs `body`; a failure is reported and swallowed, so the caller goes on.
// Returns whether the body ran to its end.
template <class Body>
bool trap(const Where& where, Body&& body, const ReportExtras& extras = {}) {
    try {
        body();
        return true;
    } catch (...) {
        showErrorReport(where, errorOf(std::current_exception()), extras);
        return false;
    }
}

}  // namespace vb
