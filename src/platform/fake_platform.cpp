/*
 * Stands in for the host system in tests: message boxes take scripted answers, the clock moves
 * only by its step or when a test sets it, and text files are byte strings in a map. A writer from
 * createTextFile appends straight to its map entry, so written lines are visible before close. It
 * also reads the failure settings of its owner at each line, so a test can change them while a
 * file is open.
 */
#include "fake_platform.h"

#include "text_codec.h"
#include "vb_error.h"

namespace platform {

namespace {
class MemoryTextFile final : public TextFileWriter {
public:
    MemoryTextFile(std::string& target, MemoryFileServices& owner) : target_(target), owner_(owner) {}
    void writeLine(std::u16string_view line) override {
        ++lines_;
        if (owner_.failLine && owner_.failLine->first == lines_) vb::raise(owner_.failLine->second);
        target_ += text::toWindows1252(line);
        target_ += "\r\n";
    }
    void close() override {}

private:
    std::string& target_;
    MemoryFileServices& owner_;
    int lines_ = 0;
};
}  // namespace

bool MemoryFileServices::isFile(std::u16string_view path) {
    return files.count(std::u16string(path)) != 0;
}

bool MemoryFileServices::isDirectory(std::u16string_view path) {
    return directories.count(std::u16string(path)) != 0;
}

std::u16string MemoryFileServices::storedFileName(std::u16string_view path) {
    if (!isFile(path) && !isDirectory(path)) vb::raise(vb::err::DateiNichtGefunden);
    const auto slash = path.find_last_of(u"/\\");
    // Both separators count, so "C:\Temp/a.txt" gives "a.txt"; a path without one is returned
    // whole.
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::unique_ptr<TextFileWriter> MemoryFileServices::createTextFile(std::u16string_view path) {
    if (failCreateWith) vb::raise(*failCreateWith);
    // The writer keeps this reference. Adding other files leaves it valid, as map nodes do not
    // move, but the entry must not be erased while the writer is in use.
    std::string& content = files[std::u16string(path)];
    content.clear();
    return std::make_unique<MemoryTextFile>(content, *this);
}

MsgResult FakePlatform::messageBox(const MessageBoxRequest& request) {
    messages.push_back(request);
    if (answers.empty()) return MsgResult::OK;
    const MsgResult answer = answers.front();
    answers.pop_front();
    return answer;
}

void FakePlatform::doEvents() {
    ++doEventsCount;
    if (onDoEvents) onDoEvents();
}

LocalSeconds FakePlatform::now() {
    // The reading is taken before the step: a clock of 100 with a step of 5 gives 100, then 105.
    const LocalSeconds reading = clock;
    clock += clockStep;
    return reading;
}

}  // namespace platform
