/*
 * Translates errno values into the editor's error numbers, testing for lack of space first.
 */
#include "errno_error.h"

#include "vb_error.h"

#include <cerrno>

namespace platform {

namespace {
// A used-up quota and a file over the size limit count as a full disk too.
bool diskFull(int code) { return code == ENOSPC || code == EDQUOT || code == EFBIG; }
}  // namespace

std::int32_t openErrorNumber(int code) {
    if (diskFull(code)) return vb::err::DatenträgerVoll;
    switch (code) {
    case EACCES:
    case EPERM:
    case EROFS: return vb::err::ZugriffVerweigert;
    case ENOENT:
    case ENOTDIR: return vb::err::PfadNichtGefunden;
    case ENOMEM: return vb::err::NichtGenügendSpeicher;
    // EISDIR, for example, ends up here as 75.
    default: return vb::err::PfadDateiZugriff;
    }
}

std::int32_t writeErrorNumber(int code) {
    return diskFull(code) ? vb::err::DatenträgerVoll : vb::err::GeräteEAFehler;
}

}  // namespace platform
