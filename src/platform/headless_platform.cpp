/*
 * Serves programs without windows by writing message boxes as UTF-8 text to the given stream and
 * answering them at once, so no caller waits for a user. The settings store and the stream are
 * held by reference and must outlive the platform.
 */
#include "headless_platform.h"

#include "text_codec.h"

#include <ctime>
#include <ostream>

namespace platform {

LocalSeconds localNow() {
    const std::time_t utc = std::time(nullptr);
    std::tm local{};
    localtime_r(&utc, &local);
    // Adds the offset from UTC, daylight saving included: at one hour east, 1000 becomes 4600.
    return static_cast<LocalSeconds>(utc) + local.tm_gmtoff;
}

HeadlessPlatform::HeadlessPlatform(SettingsStore& settings, std::ostream& messages)
    : settings_(settings), messages_(messages) {}

MsgResult HeadlessPlatform::messageBox(const MessageBoxRequest& request) {
    ++messagesShown_;
    std::u16string shown;
    for (char16_t c : request.text) {
        // Report lines are joined by CR LF; dropping the CR leaves plain line feeds.
        if (c != u'\r') shown += c;
    }
    if (!request.title.empty()) messages_ << text::toUtf8(request.title) << ": ";
    messages_ << text::toUtf8(shown) << '\n';
    switch (request.buttons) {
    case MsgButtons::OK:
    case MsgButtons::OKCancel: return MsgResult::OK;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    }
    return MsgResult::OK;
}

LocalSeconds HeadlessPlatform::now() { return localNow(); }

}  // namespace platform
