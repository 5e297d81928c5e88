/*
 * Joins path and reason into one line, as UTF-8 for what() and as UTF-16 for message().
 */
#include "load_error.h"

#include "text_codec.h"

namespace vbide {

// The base is initialised first, so its text is built before path and reason are moved from.
LoadError::LoadError(std::u16string path, std::u16string reason)
    : std::runtime_error(text::toUtf8(path) + ": " + text::toUtf8(reason)),
      path_(std::move(path)), reason_(std::move(reason)) {}

std::u16string LoadError::message() const { return path_ + u": " + reason_; }

}  // namespace vbide
