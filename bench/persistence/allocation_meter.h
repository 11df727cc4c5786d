#pragma once
#include <cstddef>

// Heap bytes in use, as counted by this binary's operator new and delete. A window measures, from its
// beginning, the most in use at once and what is in use now, beyond what was in use when it began.
namespace allocation_meter {

void beginWindow();
std::size_t windowPeak();
std::size_t inUseNow();

}  // namespace allocation_meter
