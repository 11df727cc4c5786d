#pragma once
#include <cstddef>

// Heap bytes in use, as counted by this binary's operator new and delete. A window measures the most in
// use at once since it began, beyond what was in use when it began.
namespace allocation_meter {

void beginWindow();
std::size_t windowPeak();

}  // namespace allocation_meter
