/*
 * Turns a caught failure into an Error and an Error into a report for the user. The report goes to
 * the thread's keeper if there is one, otherwise into a message box.
 */
#include "error_report.h"

#include "kept_reports.h"
#include "platform.h"
#include "text_codec.h"

#include <stdexcept>

namespace vb {

std::u16string errorReportText(const Where& where, const Error& error,
                               const std::optional<std::u16string>& extraLine) {
    constexpr std::u16string_view kCrLf = u"\r\n";
    std::u16string report = u"Ein Fehler ist aufgetreten: ";
    report += kCrLf;
    report += where.objectLabel;
    report += kCrLf;
    report += u"Prozedur: ";
    report += where.procedure;
    report += kCrLf;
    // An extra line that is present but empty still adds a blank line; only an absent one adds
    // nothing.
    if (extraLine) {
        report += *extraLine;
        report += kCrLf;
    }
    report += u"Fehler-Nr.: ";
    report += text::decimal(error.number());
    report += kCrLf;
    report += error.description();
    return report;
}

void showErrorReport(const Where& where, const Error& error, const ReportExtras& extras) {
    platform::MessageBoxRequest request;
    request.text = errorReportText(where, error, extras.extraLine);
    request.buttons = platform::MsgButtons::OK;
    request.icon = platform::MsgIcon::Critical;
    request.title = extras.title;
    if (KeptReports* keeper = KeptReports::ofThisThread()) {
        keeper->keep(std::move(request));
        // The request has been moved into the keeper, so it must not reach the message box below.
        return;
    }
    platform::current().messageBox(request);
}

// Rethrows the failure so that the catch clauses can sort it by type; the pointer must hold an
// exception.
Error errorOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return Error(err::NichtGenügendSpeicher);
    } catch (const std::length_error&) {
        return Error(err::NichtGenügendSpeicher);
    } catch (const std::overflow_error&) {
        return Error(err::Überlauf);
    } catch (...) {
        return Error(err::InternerFehler);
    }
}

}  // namespace vb
