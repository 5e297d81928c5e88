#pragma once
// A VBA storage or document that cannot be read. The reason is one German
// phrase; the loader turns it into a LoadError naming the file.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vbide::office {

class FormatError : public std::runtime_error {
public:
    explicit FormatError(std::u16string reason);
    const std::u16string& reason() const { return reason_; }

private:
    std::u16string reason_;
};

// A size limit as the messages give it: "64 MB", "512 KB", "600 Bytes".
std::u16string sizeText(std::size_t bytes);

// Little-endian reads; the caller has checked the bounds.
inline std::uint16_t readU16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

inline std::uint32_t readU32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(readU16(bytes, at)) | (static_cast<std::uint32_t>(readU16(bytes, at + 2)) << 16);
}

}  // namespace vbide::office
