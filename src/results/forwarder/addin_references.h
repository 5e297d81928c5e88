#pragma once
// The add-in's module-level references, set while it is connected: the
// editor and the results document. The window and the hit forwarder reach
// the editor and the document through them, as the VBA modules do.

#include "dispatch.h"
#include "vbide.h"

#include <memory>

namespace mdl_VBAZettelwart {
extern std::shared_ptr<vbide::VBE> objVBE;
extern std::shared_ptr<vb::Dispatch> objAddInDoc;
}  // namespace mdl_VBAZettelwart
