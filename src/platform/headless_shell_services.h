#pragma once
// Shell services of programs without windows: nothing can be opened or
// shown, every request answers with its failure code.

#include "shell_services.h"

namespace platform {

class HeadlessShellServices final : public ShellServices {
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
};

}  // namespace platform
