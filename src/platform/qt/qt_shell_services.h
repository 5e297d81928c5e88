#pragma once
// Shell services on the desktop: addresses and files open through
// QDesktopServices (the desktop's browser, mail program and file
// associations; a file only when the association database names a default
// program for it), the choice of program is a file dialog for an executable
// started without a shell, the capture is Qt's mouse grab, help files open
// in the help viewer of chm_viewer.h.

#include "shell_services.h"

#include <functional>

class QString;
class QUrl;

namespace platform {

class QtShellServices final : public ShellServices {
public:
    QtShellServices();

    std::int32_t ShellExecuteA(WindowHandle hwnd, std::optional<std::u16string_view> operation,
                               std::u16string_view file, std::optional<std::u16string_view> parameters,
                               std::optional<std::u16string_view> directory, std::int32_t showCommand) override;
    // The folder of the system's programs.
    std::uint32_t GetSystemDirectoryA(std::u16string& buffer, std::uint32_t size) override;
    WindowHandle SetCapture(WindowHandle hwnd) override;
    bool ReleaseCapture() override;
    // There is no desktop window here: 0, the shell's windows get no parent.
    WindowHandle GetDesktopWindow() override;
    ScreenSize screenSize() override;
    WindowHandle HtmlHelpA(WindowHandle hwndCaller, std::u16string_view file, std::uint32_t command,
                           std::uintptr_t data) override;

    // Hands an address or a local file to the desktop; false when nothing
    // could take it. QDesktopServices::openUrl unless replaced.
    std::function<bool(const QUrl&)> openUrl;
    // Whether the desktop has a default program for a local file's content
    // type; without one a file is not handed on (SE_ERR_NOASSOC), so the
    // caller can offer the choice of program. The desktop's association
    // database unless replaced.
    std::function<bool(const QString&)> hasProgramFor;

private:
    std::int32_t openFile(std::u16string_view file, std::optional<std::u16string_view> directory);
    std::int32_t chooseProgram(WindowHandle hwnd, std::u16string_view file);
};

}  // namespace platform
