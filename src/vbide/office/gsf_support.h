#pragma once
// The few libgsf pieces the document reader needs: owned GObject
// references, storages of a compound file or zip, whole-stream reads.

#include "vba_project_reader.h"

#include <gsf/gsf.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vbide::office::gsf {

struct Unref {
    void operator()(void* object) const {
        if (object) g_object_unref(object);
    }
};
template <typename T>
using Ref = std::unique_ptr<T, Unref>;

// Initialises libgsf once and keeps its log messages off the terminal:
// a broken file gets our one line, not libgsf's warnings.
void ensureInitialised();
// How many messages libgsf has logged on this thread: it complains where it
// skips what it cannot read, which tells a damaged file from one without VBA.
int complaintCount();

// Releases a GError: its English text is not shown.
void clearError(GError*& error);

bool isStorage(GsfInput* input);

// The whole input; FormatError when longer than `maxBytes` or unreadable.
std::string readAll(GsfInput* input, std::u16string_view shownAs, std::size_t maxBytes);

class Storage final : public VbaStorage {
public:
    explicit Storage(Ref<GsfInfile> infile) : infile_(std::move(infile)) {}
    std::optional<std::string> readStream(std::u16string_view name, std::size_t maxBytes) override;
    std::unique_ptr<VbaStorage> storage(std::u16string_view name) override;

private:
    // The child whose name equals `name` in any letter case (the first of
    // several); nothing when there is none.
    Ref<GsfInput> childNamed(std::u16string_view name);

    Ref<GsfInfile> infile_;
    // Folded child name -> index, made on the first lookup: a project of
    // thousands of modules looks up each of their streams.
    std::optional<std::unordered_map<std::u16string, int>> children_;
};

}  // namespace vbide::office::gsf

namespace vbide::office {
// readCompoundFileBytes for any libgsf input (a file on disk, a part in memory).
std::optional<VbaProject> readCompoundFile(GsfInput* source, const ReadLimits& limits);
}  // namespace vbide::office
