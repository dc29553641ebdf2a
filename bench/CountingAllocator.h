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

void* operator new(std::size_t size) {
  ++bench::allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++bench::allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
