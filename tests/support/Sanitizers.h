// Whether this test program is built with AddressSanitizer, whose quarantine keeps freed memory resident and whose
// own operator new checks each block is freed the way it was allocated.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define HALVORY_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVORY_UNDER_ASAN 1
#endif
#endif

namespace engine::testing {
#ifdef HALVORY_UNDER_ASAN
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
}  // namespace engine::testing
