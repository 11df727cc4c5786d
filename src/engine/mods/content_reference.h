#pragma once
#include <string>

namespace engine {

// Markdown tables of every registered content type's fields: their kinds, with the ranges the
// types allow, and their defaults. Made from the reflection registry, so it is never out of date.
std::string contentReference();

}  // namespace engine
