#pragma once
// Test support: `action` must raise FormatError with `reason` in its text.

#include "text_codec.h"
#include "vba_format_error.h"

#include <gtest/gtest.h>

#include <string_view>

namespace office_test {

template <typename Action>
void expectFormatError(Action&& action, std::u16string_view reason) {
    try {
        action();
        ADD_FAILURE() << "no FormatError";
    } catch (const vbide::office::FormatError& e) {
        EXPECT_NE(e.reason().find(reason), std::u16string::npos) << text::toUtf8(e.reason());
    }
}

}  // namespace office_test
