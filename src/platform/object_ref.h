#pragma once
// Object references: a std::shared_ptr, empty for Nothing. Calling through
// Nothing is error 91.

#include "vb_error.h"

#include <memory>

namespace vb {

template <class T>
T& deref(const std::shared_ptr<T>& reference) {
    if (!reference) raise(err::ObjektNichtFestgelegt);
    return *reference;
}

}  // namespace vb
