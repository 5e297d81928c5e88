/*
 * Looks for the storage that directly holds a VBA storage, first the root and then two named
 * children, and passes it to readVbaProject. The bytes variant only wraps memory as a libgsf input
 * and joins the same path.
 */
#include "compound_file.h"

#include "gsf_support.h"
#include "vba_format_error.h"

namespace vbide::office {

std::optional<VbaProject> readCompoundFile(GsfInput* source, const ReadLimits& limits) {
    gsf::ensureInitialised();
    // The count runs on over all files read by this thread, so only its growth says something
    // about this one.
    const int complaintsBefore = gsf::complaintCount();
    GError* error = nullptr;
    gsf::Ref<GsfInfile> root(gsf_infile_msole_new(source, &error));
    gsf::clearError(error);
    if (!root) throw FormatError(u"Verbunddatei beschädigt oder abgeschnitten");
    auto storage = std::make_unique<gsf::Storage>(std::move(root));
    std::unique_ptr<VbaStorage> holder;
    VbaStorage* project = nullptr;
    if (storage->storage(u"VBA")) project = storage.get();
    for (const char16_t* name : {u"_VBA_PROJECT_CUR", u"Macros"}) {
        if (project) break;
        // holder lives outside the loop because project points into it until the read is done.
        holder = storage->storage(name);
        if (holder && holder->storage(u"VBA")) project = holder.get();
    }
    if (!project) {
        // Messages logged since the start mean damage may have hidden the project, so this is an
        // error and not an empty result.
        if (gsf::complaintCount() != complaintsBefore) throw FormatError(u"Verbunddatei beschädigt oder abgeschnitten");
        return std::nullopt;
    }
    return readVbaProject(*project, limits);
}

std::optional<VbaProject> readCompoundFileBytes(std::string_view bytes, const ReadLimits& limits) {
    gsf::ensureInitialised();
    // FALSE leaves the bytes with the caller; they have to stay alive until the read returns.
    gsf::Ref<GsfInput> input(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()), static_cast<gsf_off_t>(bytes.size()), FALSE));
    if (!input) throw FormatError(u"Verbunddatei beschädigt oder abgeschnitten");
    return readCompoundFile(input.get(), limits);
}

}  // namespace vbide::office
