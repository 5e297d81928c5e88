#pragma once
// The shell and window services the link labels, the dialogs and the help
// command need: open a file or address with the program the desktop
// associates with it, the system directory, the mouse capture, the desktop
// window, the screen size and the help viewer. The calls keep the shape of
// their Windows namesakes, so a Windows build can forward them one to one.

#include "common_dialogs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Show commands.
inline constexpr std::int32_t SW_SHOWNORMAL = 1;
inline constexpr std::int32_t SW_SHOWMAXIMIZED = 3;

// Results of ShellExecuteA: greater than 32 is success; these are failures.
inline constexpr std::int32_t SE_ERR_OOM = 0;
inline constexpr std::int32_t SE_ERR_FNF = 2;
inline constexpr std::int32_t SE_ERR_PNF = 3;
inline constexpr std::int32_t SE_ERR_ACCESSDENIED = 5;
inline constexpr std::int32_t SE_ERR_NOASSOC = 31;
// What the implementations here answer for a successful open.
inline constexpr std::int32_t kShellExecuteSucceeded = 42;

// The file and parameters that make ShellExecuteA show the system's dialog
// for choosing a program for a file (the file follows the prefix, unquoted).
inline constexpr std::u16string_view kOpenAsProgram = u"RUNDLL32.EXE";
inline constexpr std::u16string_view kOpenAsParametersPrefix = u"shell32.dll,OpenAs_RunDLL ";

// Buffer length the callers of GetSystemDirectoryA use.
inline constexpr std::uint32_t MAX_PATH = 260;

// Help viewer commands.
inline constexpr std::uint32_t HH_DISPLAY_TOPIC = 0;

// Screen size in pixels.
struct ScreenSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// GetSystemDirectoryA's buffer rule: the directory and NULs fill a buffer
// of `size` characters and its length is returned; when it does not fit,
// the buffer stays as it is and the needed size is returned.
inline std::uint32_t fillDirectoryBuffer(std::u16string_view directory, std::u16string& buffer,
                                         std::uint32_t size) {
    const auto length = static_cast<std::uint32_t>(directory.size());
    if (length + 1 > size) return length + 1;
    buffer.assign(size, u'\0');
    buffer.replace(0, length, directory);
    return length;
}

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // Opens `file` (a path or an address) with `operation` ("open", "Open";
    // absent: the default verb). Absent parameters or directory differ from
    // empty ones only on the way to the system. Returns a value greater
    // than 32 on success, otherwise one of the SE_ERR_ codes.
    virtual std::int32_t ShellExecuteA(WindowHandle hwnd, std::optional<std::u16string_view> operation,
                                       std::u16string_view file,
                                       std::optional<std::u16string_view> parameters,
                                       std::optional<std::u16string_view> directory,
                                       std::int32_t showCommand) = 0;
    // Writes the system directory into `buffer` (at most `size` characters
    // are meaningful) and returns its length; 0 on failure.
    virtual std::uint32_t GetSystemDirectoryA(std::u16string& buffer, std::uint32_t size) = 0;

    // Mouse events go to `hwnd` until released; returns the previous capture.
    virtual WindowHandle SetCapture(WindowHandle hwnd) = 0;
    virtual bool ReleaseCapture() = 0;
    virtual WindowHandle GetDesktopWindow() = 0;

    virtual ScreenSize screenSize() = 0;

    // Shows a help file in the help viewer; returns the viewer's window or 0.
    virtual WindowHandle HtmlHelpA(WindowHandle hwndCaller, std::u16string_view file, std::uint32_t command,
                                   std::uintptr_t data) = 0;
};

}  // namespace platform
