/*
 * Holds the current platform as a non-owning pointer. Nested scopes must end in reverse order, and
 * each replacement must outlive its scope.
 */
#include "platform.h"

#include "vb_error.h"

namespace platform {

namespace {
Platform* g_current = nullptr;
}

Platform& current() {
    if (g_current == nullptr) vb::raise(vb::err::ObjektNichtFestgelegt);
    return *g_current;
}

PlatformScope::PlatformScope(Platform& replacement) : previous_(g_current) {
    g_current = &replacement;
}

PlatformScope::~PlatformScope() { g_current = previous_; }

}  // namespace platform
