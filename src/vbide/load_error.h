#pragma once
// A project source that cannot be read: one German line naming the file.

#include <stdexcept>
#include <string>

namespace vbide {

class LoadError : public std::runtime_error {
public:
    LoadError(std::u16string path, std::u16string reason);
    const std::u16string& path() const { return path_; }
    const std::u16string& reason() const { return reason_; }
    // "<path>: <reason>"
    std::u16string message() const;

private:
    std::u16string path_;
    std::u16string reason_;
};

}  // namespace vbide
