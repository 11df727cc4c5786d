#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/graph.h"
#include "engine/nrbf/surrogate.h"
#include "game/persistence/save_data.h"

// The world record to and from the bytes of its save file (MS-NRBF, with the class names a .NET
// BinaryFormatter uses for the same classes in an assembly named Ashgrove), and from a generic NRBF graph
// (docs/save-format.md).

inline constexpr std::string_view saveLibraryName = "Ashgrove, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The bytes of the world's save file. Vec3 (and Quat) go through the selector's surrogates.
std::string encodeSave(const SaveData& saveData, const engine::nrbf::SurrogateSelector& surrogates);

// Throws engine::nrbf::FormatError when the graph is not a world record: a wrong class or member kind,
// a missing member, a cycle. A value that no world can hold (a position that is not finite or lies
// beyond save_schema::worldLimit, a rotation or an hour that is not finite) reads as the record's
// default, the never-placed sentinel for the player's position; each such repair is added to `repairs`
// when given, else logged as a warning.
std::shared_ptr<SaveData> saveDataFromGraph(const engine::nrbf::Graph& graph,
                                            const engine::nrbf::SurrogateSelector& surrogates,
                                            std::vector<std::string>* repairs = nullptr);

// The world in the bytes of its save file: read straight into the records when the file has the shape
// BinaryFormatter gives them (as every file this game writes has), else through the graph above, with
// the same result and the same errors.
std::shared_ptr<SaveData> decodeSave(std::string_view bytes, const engine::nrbf::SurrogateSelector& surrogates,
                                     std::vector<std::string>* repairs = nullptr);
