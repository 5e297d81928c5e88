#pragma once
// What a test must know about a build under AddressSanitizer (GCC and clang
// tell it differently).

#if defined(__SANITIZE_ADDRESS__)
#define ZW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZW_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(ZW_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

// Its shadow memory does not fit under a tight memory limit.
#if defined(ZW_ADDRESS_SANITIZER)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// While one lives, the leak check ignores what this thread allocates. Only
// for a test that throws through Qt on purpose: Qt's frames are built
// without exception cleanup, so what they hold on the way is never freed.
class IgnoredLeaks {
public:
#if defined(ZW_ADDRESS_SANITIZER)
    IgnoredLeaks() { __lsan_disable(); }
    ~IgnoredLeaks() { __lsan_enable(); }
#endif
    IgnoredLeaks(const IgnoredLeaks&) = delete;
    IgnoredLeaks& operator=(const IgnoredLeaks&) = delete;
};
