/*
 * Answers every shell request at once with a fixed failure or empty result, without touching its
 * arguments except for the directory buffer. It keeps no state, so calls may come in any order,
 * and it raises no errors: callers learn of the failure from the returned value alone.
 */
#include "headless_shell_services.h"

#include "platform.h"

namespace platform {

// Without a desktop no program is associated with anything.
std::int32_t HeadlessShellServices::ShellExecuteA(WindowHandle, std::optional<std::u16string_view>,
                                                  std::u16string_view, std::optional<std::u16string_view>,
                                                  std::optional<std::u16string_view>, std::int32_t) {
    return SE_ERR_NOASSOC;
}

std::uint32_t HeadlessShellServices::GetSystemDirectoryA(std::u16string& buffer, std::uint32_t) {
    // Emptied so that a caller who overlooks the 0 result finds no stale path.
    buffer.clear();
    return 0;
}

WindowHandle HeadlessShellServices::SetCapture(WindowHandle) { return 0; }
bool HeadlessShellServices::ReleaseCapture() { return false; }
WindowHandle HeadlessShellServices::GetDesktopWindow() { return 0; }
ScreenSize HeadlessShellServices::screenSize() { return {}; }

WindowHandle HeadlessShellServices::HtmlHelpA(WindowHandle, std::u16string_view, std::uint32_t, std::uintptr_t) {
    return 0;
}

}  // namespace platform
