#pragma once
// VB integer arithmetic: a result outside the type is error 6, never a wrap.

#include "vb_error.h"

#include <concepts>
#include <limits>
#include <utility>

namespace vb {

template <std::integral T>
T checkedAdd(T a, T b) {
    T result{};
    if (__builtin_add_overflow(a, b, &result)) raise(err::Überlauf);
    return result;
}

template <std::integral To, std::integral From>
To checkedNarrow(From value) {
    // in_range compares signed and unsigned values as numbers.
    if (!std::in_range<To>(value)) raise(err::Überlauf);
    return static_cast<To>(value);
}

}  // namespace vb
