// Counts heap allocations in a benchmark or test program by replacing the global operator new.
// Include it in exactly one source file of the program. Each thread counts its own, so a frame's figure
// leaves out what background writers allocate meanwhile.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
inline thread_local uint64_t allocations = 0;
// Allocations made while fn runs.
template <typename Fn>
uint64_t AllocationsOf(Fn&& fn) {
  uint64_t before = allocations;
  fn();
  return allocations - before;
}
}  // namespace bench

// Out of line, as a replacement of the global operators is meant to be: inlined into a caller in this file, a
// delete's free() would meet a pointer the compiler only knows came from operator new, a pair it cannot see match.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++bench::allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++bench::allocations;
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
