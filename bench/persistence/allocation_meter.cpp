#include "allocation_meter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

std::size_t inUse = 0, windowStart = 0, peak = 0;

void* counted(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  inUse += malloc_usable_size(p);
  if (inUse > peak) peak = inUse;
  return p;
}

void release(void* p) {
  if (!p) return;
  inUse -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

namespace allocation_meter {

void beginWindow() { windowStart = peak = inUse; }
std::size_t windowPeak() { return peak - windowStart; }

}  // namespace allocation_meter

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
