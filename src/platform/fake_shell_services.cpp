/*
 * Records shell requests and answers them from values a test sets. Each method logs its name
 * before anything else, so the call log also holds the calls that then fail. ShellExecuteA and
 * HtmlHelpA keep their arguments as well, and the two capture methods share one field that stands
 * for the window holding the mouse.
 */
#include "fake_shell_services.h"

#include "vb_error.h"

namespace platform {

namespace {
// Makes an owned string, since a record outlives the call whose views it was built from. An absent
// text stays absent and so remains distinct from an empty one.
std::optional<std::u16string> copy(std::optional<std::u16string_view> text) {
    if (!text) return std::nullopt;
    return std::u16string(*text);
}
}  // namespace

std::int32_t FakeShellServices::ShellExecuteA(WindowHandle hwnd, std::optional<std::u16string_view> operation,
                                              std::u16string_view file,
                                              std::optional<std::u16string_view> parameters,
                                              std::optional<std::u16string_view> directory,
                                              std::int32_t showCommand) {
    calls.emplace_back(u"ShellExecuteA");
    // Recorded before an answer is chosen, so a scripted failure code leaves the same record as a
    // success.
    shellExecutes.push_back({hwnd, copy(operation), std::u16string(file), copy(parameters), copy(directory),
                             showCommand});
    if (shellExecuteAnswers.empty()) return kShellExecuteSucceeded;
    const std::int32_t answer = shellExecuteAnswers.front();
    shellExecuteAnswers.pop_front();
    return answer;
}

std::uint32_t FakeShellServices::GetSystemDirectoryA(std::u16string& buffer, std::uint32_t size) {
    calls.emplace_back(u"GetSystemDirectoryA");
    return fillDirectoryBuffer(systemDirectory, buffer, size);
}

WindowHandle FakeShellServices::SetCapture(WindowHandle hwnd) {
    calls.emplace_back(u"SetCapture");
    // The former holder is returned, 0 if there was none, so a caller can tell whose capture it
    // took.
    const WindowHandle previous = capture;
    capture = hwnd;
    return previous;
}

bool FakeShellServices::ReleaseCapture() {
    calls.emplace_back(u"ReleaseCapture");
    // Succeeds even when no window holds the capture.
    capture = 0;
    return true;
}

WindowHandle FakeShellServices::GetDesktopWindow() {
    calls.emplace_back(u"GetDesktopWindow");
    return desktopWindow;
}

ScreenSize FakeShellServices::screenSize() {
    calls.emplace_back(u"screenSize");
    if (failScreenSizeWith) vb::raise(*failScreenSizeWith);
    return screen;
}

WindowHandle FakeShellServices::HtmlHelpA(WindowHandle hwndCaller, std::u16string_view file,
                                          std::uint32_t command, std::uintptr_t data) {
    calls.emplace_back(u"HtmlHelpA");
    // Raised before the arguments are kept: a failed help call appears in the call log but not in
    // helpCalls.
    if (failHtmlHelpWith) vb::raise(*failHtmlHelpWith);
    helpCalls.push_back({hwndCaller, std::u16string(file), command, data});
    return helpWindow;
}

}  // namespace platform
