#pragma once
// The add-in's module-level references, set while it is connected: the
// editor and the results document. The window and the hit forwarder reach
// the editor and the document through them, as the VBA modules do. The
// document is the thread's own: a scan spread over threads collects the
// hits of each in a document of its own.

#include "dispatch.h"
#include "vbide.h"

#include <memory>

namespace mdl_VBAZettelwart {
extern std::shared_ptr<vbide::VBE> objVBE;
extern thread_local std::shared_ptr<vb::Dispatch> objAddInDoc;
}  // namespace mdl_VBAZettelwart
