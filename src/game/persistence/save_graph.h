#pragma once
#include <memory>
#include <string_view>

#include "engine/nrbf/graph.h"
#include "engine/nrbf/surrogate.h"
#include "game/persistence/save_data.h"

// Maps the world record to and from an NRBF graph with the class names a .NET BinaryFormatter uses for
// the same classes in an assembly named Ashgrove (docs/save-format.md).

inline constexpr std::string_view saveLibraryName = "Ashgrove, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Vec3 (and Quat) go through the selector's surrogates.
engine::nrbf::Graph saveDataToGraph(const SaveData& saveData, const engine::nrbf::SurrogateSelector& surrogates);

// Throws engine::nrbf::FormatError when the graph is not a world record: a wrong class or member kind,
// a missing member, a cycle.
std::shared_ptr<SaveData> saveDataFromGraph(const engine::nrbf::Graph& graph,
                                            const engine::nrbf::SurrogateSelector& surrogates);
