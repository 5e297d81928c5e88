#pragma once
// VB integer arithmetic: a result outside the type is error 6, never a wrap.

#include "vb_error.h"

#include <concepts>
#include <limits>

namespace vb {

template <std::integral T>
T checkedAdd(T a, T b) {
    T result{};
    if (__builtin_add_overflow(a, b, &result)) raise(err::Überlauf);
    return result;
}

template <std::integral To, std::integral From>
To checkedNarrow(From value) {
    if (value < static_cast<From>(std::numeric_limits<To>::min()) ||
        value > static_cast<From>(std::numeric_limits<To>::max()))
        raise(err::Überlauf);
    return static_cast<To>(value);
}

}  // namespace vb
