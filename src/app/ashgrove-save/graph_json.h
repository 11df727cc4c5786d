#pragma once
#include <iosfwd>

#include "engine/nrbf/graph.h"

// The whole graph as JSON: every object once, under its id, with references as {"ref": id}. Written
// as it goes, so the text is never held whole.
void writeGraphJson(const engine::nrbf::Graph& graph, std::ostream& out);
