#pragma once
#include <nlohmann/json.hpp>

#include "engine/nrbf/graph.h"

// The whole graph as JSON: every object once, under its id, with references as {"ref": id}.
nlohmann::ordered_json graphToJson(const engine::nrbf::Graph& graph);
