#pragma once
// Shell services for tests: every call is logged by name in order, the
// shell and help calls with their arguments; answers come from scripts.

#include "shell_services.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ShellExecuteCall {
    WindowHandle hwnd = 0;
    std::optional<std::u16string> operation;
    std::u16string file;
    std::optional<std::u16string> parameters;
    std::optional<std::u16string> directory;
    std::int32_t showCommand = 0;
    friend bool operator==(const ShellExecuteCall&, const ShellExecuteCall&) = default;
};

struct HtmlHelpCall {
    WindowHandle hwndCaller = 0;
    std::u16string file;
    std::uint32_t command = 0;
    std::uintptr_t data = 0;
    friend bool operator==(const HtmlHelpCall&, const HtmlHelpCall&) = default;
};

class FakeShellServices final : public ShellServices {
public:
    std::int32_t ShellExecuteA(WindowHandle hwnd, std::optional<std::u16string_view> operation,
                               std::u16string_view file, std::optional<std::u16string_view> parameters,
                               std::optional<std::u16string_view> directory, std::int32_t showCommand) override;
    std::uint32_t GetSystemDirectoryA(std::u16string& buffer, std::uint32_t size) override;
    WindowHandle SetCapture(WindowHandle hwnd) override;
    bool ReleaseCapture() override;
    WindowHandle GetDesktopWindow() override;
    ScreenSize screenSize() override;
    WindowHandle HtmlHelpA(WindowHandle hwndCaller, std::u16string_view file, std::uint32_t command,
                           std::uintptr_t data) override;

    // "ShellExecuteA", "GetSystemDirectoryA", "SetCapture", "ReleaseCapture",
    // "GetDesktopWindow", "screenSize", "HtmlHelpA", in call order.
    std::vector<std::u16string> calls;
    std::vector<ShellExecuteCall> shellExecutes;
    std::vector<HtmlHelpCall> helpCalls;

    std::deque<std::int32_t> shellExecuteAnswers;  // in order; then success
    std::u16string systemDirectory = u"C:\\WINDOWS\\system32";
    WindowHandle desktopWindow = 0x10010;
    WindowHandle capture = 0;  // the window holding the capture, 0 for none
    ScreenSize screen{1920, 1080};
    WindowHandle helpWindow = 0;
    // When set, these calls fail with the error number.
    std::optional<std::int32_t> failScreenSizeWith;
    std::optional<std::int32_t> failHtmlHelpWith;
};

}  // namespace platform
