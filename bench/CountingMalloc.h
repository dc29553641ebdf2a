// Counts heap allocations at the C library's level: replaces malloc, calloc and realloc (over the C library's
// own), so that what the C library and other C code allocate counts beside operator new, which allocates
// through malloc. Include it in exactly one source file of the program, and not with AddressSanitizer, which
// replaces them itself. Each thread counts its own.
#pragma once
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace bench {
inline thread_local uint64_t mallocs = 0;

namespace detail {
// The C library's own, looked up at the first call. The lookup itself may allocate: a small static block
// serves it, never freed.
inline void* (*realMalloc)(std::size_t) = nullptr;
inline void* (*realCalloc)(std::size_t, std::size_t) = nullptr;
inline void* (*realRealloc)(void*, std::size_t) = nullptr;
inline void (*realFree)(void*) = nullptr;
alignas(16) inline char bootstrap[8192];
inline std::size_t bootstrapUsed = 0;
inline bool resolving = false;
inline void Resolve() {
  resolving = true;
  realCalloc = reinterpret_cast<void* (*)(std::size_t, std::size_t)>(dlsym(RTLD_NEXT, "calloc"));
  realMalloc = reinterpret_cast<void* (*)(std::size_t)>(dlsym(RTLD_NEXT, "malloc"));
  realRealloc = reinterpret_cast<void* (*)(void*, std::size_t)>(dlsym(RTLD_NEXT, "realloc"));
  realFree = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_NEXT, "free"));
  resolving = false;
}
inline void* FromBootstrap(std::size_t n) {
  n = (n + 15) & ~std::size_t{15};
  if (bootstrapUsed + n > sizeof bootstrap) return nullptr;
  void* p = bootstrap + bootstrapUsed;
  bootstrapUsed += n;
  return p;
}
inline bool InBootstrap(const void* p) {
  return p >= static_cast<const void*>(bootstrap) && p < static_cast<const void*>(bootstrap + sizeof bootstrap);
}
}  // namespace detail
}  // namespace bench

extern "C" void* malloc(std::size_t size) noexcept {
  using namespace bench::detail;
  if (!realMalloc) {
    if (resolving) return FromBootstrap(size);
    Resolve();
  }
  ++bench::mallocs;
  return realMalloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
  using namespace bench::detail;
  if (!realCalloc) {
    if (resolving) return FromBootstrap(count * size);  // static, so already zero
    Resolve();
  }
  ++bench::mallocs;
  return realCalloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) noexcept {
  using namespace bench::detail;
  if (InBootstrap(p)) {
    void* q = malloc(size);
    const auto left = static_cast<std::size_t>(bootstrap + sizeof bootstrap - static_cast<char*>(p));
    if (q) std::memcpy(q, p, std::min(size, left));
    return q;
  }
  if (!realRealloc) Resolve();
  ++bench::mallocs;
  return realRealloc(p, size);
}
extern "C" void free(void* p) noexcept {
  using namespace bench::detail;
  if (!p || InBootstrap(p)) return;
  if (!realFree) Resolve();
  realFree(p);
}
