/*
 * Replaces the global new and delete so that heap use can be read at any moment. Allocations pass
 * through counted and frees through release, which keep one running total and its highest value; a
 * window is the difference from the total saved when it began.
 */
#include "allocation_meter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

std::size_t inUse = 0, windowStart = 0, peak = 0;

void* counted(void* p) {
  if (!p) throw std::bad_alloc();
  // Counts the block's usable size, not the size asked for, because release has only the pointer
  // and must subtract the same amount.
  inUse += malloc_usable_size(p);
  if (inUse > peak) peak = inUse;
  return p;
}

void release(void* p) {
  if (!p) return;
  inUse -= malloc_usable_size(p);
  std::free(p);
}

void* aligned(std::size_t size, std::align_val_t alignment) {
  void* p = nullptr;
  // A failed call becomes null, so that counted throws bad_alloc for it as for malloc.
  if (posix_memalign(&p, static_cast<std::size_t>(alignment), size ? size : 1) != 0) p = nullptr;
  return counted(p);
}

}  // namespace

namespace allocation_meter {

// Starting at 100 bytes, rising to 160 and ending at 130 gives a peak of 60 and 30 in use.
void beginWindow() { windowStart = peak = inUse; }
std::size_t inUseNow() { return inUse - windowStart; }
std::size_t windowPeak() { return peak - windowStart; }

}  // namespace allocation_meter

// Every form of new and delete, the aligned ones too (memory resources allocate through those).
void* operator new(std::size_t size) { return counted(std::malloc(size ? size : 1)); }
void* operator new[](std::size_t size) { return counted(std::malloc(size ? size : 1)); }
void* operator new(std::size_t size, std::align_val_t alignment) { return aligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return aligned(size, alignment); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
