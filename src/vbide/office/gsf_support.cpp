/*
 * Wraps libgsf for the readers: it sets the library up once, counts its log messages per thread,
 * and offers streams and storages by name. Storage looks names up through an index of its children
 * that is built on first use. A missing name is an ordinary empty result, while a child that is
 * listed but cannot be opened or read raises FormatError.
 */
#include "gsf_support.h"

#include "text_codec.h"
#include "text_find.h"
#include "vba_format_error.h"

#include <algorithm>
#include <mutex>

namespace vbide::office::gsf {

namespace {
// Per thread, so that files read at the same time on other threads do not disturb a
// before-and-after comparison.
thread_local int complaints = 0;
void countMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) { ++complaints; }
}  // namespace

int complaintCount() { return complaints; }

void ensureInitialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        // libgsf logs partly without a domain (nullptr).
        for (const char* domain : {static_cast<const char*>(nullptr), "libgsf", "libgsf:msole", "libgsf:zip",
                                   "libgsf:open_pkg"}) {
            // G_LOG_LEVEL_ERROR is left out of the mask, so GLib's fatal messages do not come
            // here.
            g_log_set_handler(domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK & ~G_LOG_LEVEL_ERROR), countMessage,
                              nullptr);
        }
    });
}

void clearError(GError*& error) { g_clear_error(&error); }

// The type alone does not decide: a stream in a compound file can be a GsfInfile too, but then
// reports -1 children. An empty storage reports 0 and counts.
bool isStorage(GsfInput* input) { return GSF_IS_INFILE(input) && gsf_infile_num_children(GSF_INFILE(input)) >= 0; }

std::string readAll(GsfInput* input, std::u16string_view shownAs, std::size_t maxBytes) {
    const gsf_off_t size = gsf_input_size(input);
    const std::u16string name = text::inQuotes(shownAs);
    if (size < 0) throw FormatError(name + u" kann nicht gelesen werden");
    // Checked before the allocation, so a size claimed by a damaged file cannot ask for more than
    // maxBytes.
    if (static_cast<std::uint64_t>(size) > maxBytes) {
        throw FormatError(name + u" ist zu groß (mehr als " + sizeText(maxBytes) + u")");
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Pieces of 1 MiB: an input of 2.5 MiB takes three reads, the last of 0.5 MiB. An empty input
    // takes none and gives an empty string.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t piece = std::min(kPiece, bytes.size() - done);
        if (!gsf_input_read(input, piece, reinterpret_cast<guint8*>(bytes.data() + done))) {
            throw FormatError(name + u" kann nicht gelesen werden (Datei beschädigt oder abgeschnitten)");
        }
        done += piece;
    }
    return bytes;
}

Ref<GsfInput> Storage::childNamed(std::u16string_view name) {
    if (!children_) {
        children_.emplace();
        const int count = gsf_infile_num_children(infile_.get());
        for (int i = 0; i < count; ++i) {
            if (const char* childName = gsf_infile_name_by_index(infile_.get(), i)) {
                // try_emplace keeps the index already there, so of "Module1" and "MODULE1" the
                // first one wins.
                children_->try_emplace(foldText(text::fromUtf8(childName)), i);
            }
        }
    }
    const auto found = children_->find(foldText(name));
    if (found == children_->end()) return nullptr;
    Ref<GsfInput> child(gsf_infile_child_by_index(infile_.get(), found->second));
    // The name was in the index, so a null child means damage, not absence.
    if (!child) throw FormatError(text::inQuotes(name) + u" kann nicht gelesen werden (Datei beschädigt)");
    return child;
}

std::optional<std::string> Storage::readStream(std::u16string_view name, std::size_t maxBytes) {
    const Ref<GsfInput> child = childNamed(name);
    if (!child || isStorage(child.get())) return std::nullopt;
    return readAll(child.get(), name, maxBytes);
}

std::unique_ptr<VbaStorage> Storage::storage(std::u16string_view name) {
    Ref<GsfInput> child = childNamed(name);
    if (!child || !isStorage(child.get())) return nullptr;
    // release hands over the one reference and GSF_INFILE merely casts, so the new Storage unrefs
    // it exactly once.
    return std::make_unique<Storage>(Ref<GsfInfile>(GSF_INFILE(child.release())));
}

}  // namespace vbide::office::gsf
