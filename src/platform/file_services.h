#pragma once
// File services the add-in relies on: whether a path names a file, the
// file's name as stored, and text files written line by line in the ANSI
// code page (Windows-1252 here), each line closed by CR LF.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class TextFileWriter {
public:
    virtual ~TextFileWriter() = default;
    virtual void writeLine(std::u16string_view line) = 0;
    virtual void close() = 0;
};

class FileServices {
public:
    virtual ~FileServices() = default;
    virtual bool isFile(std::u16string_view path) = 0;
    virtual bool isDirectory(std::u16string_view path) = 0;
    // The last component of the path as the file system stores it;
    // raises error 53 when no such file or folder exists.
    virtual std::u16string storedFileName(std::u16string_view path) = 0;
    // Creates the file, or replaces an existing one once the writer is closed
    // (a writer dropped unclosed leaves the old file as it was); a device or
    // FIFO is written in place. Errors 70, 75, 76, 61.
    virtual std::unique_ptr<TextFileWriter> createTextFile(std::u16string_view path) = 0;
};

// The real file system.
class PosixFileServices final : public FileServices {
public:
    bool isFile(std::u16string_view path) override;
    bool isDirectory(std::u16string_view path) override;
    std::u16string storedFileName(std::u16string_view path) override;
    std::unique_ptr<TextFileWriter> createTextFile(std::u16string_view path) override;
};

}  // namespace platform
