#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/nrbf/graph.h"
#include "game/persistence/save_data.h"
#include "game/persistence/save_codec.h"

// The wire layout of every world record, declared once: each member with its wire name and wire type, in
// the order BinaryFormatter lists them (a derived class's own fields before its base's). The writer and
// both readers walk these lists (save_encoder.cpp, save_decoder.cpp, save_from_graph.cpp).
namespace save_schema {

// Wire types. Several share a wire form and differ in what a reader accepts.
namespace wire {
struct Text {};     // a string object; an empty string travels as null
struct Int32 {};
struct Boolean {};
struct Single {};
struct Hour {};     // Single, an hour of day: a non-finite one is no hour
struct Place {};    // Vec3 through its surrogate, a position: it must lie within worldLimit
struct Angles {};   // Vec3 through its surrogate, Euler angles: any finite value
template <class Record>
struct Reference {};  // a class record of Record's family, by reference, null allowed
template <class Element>
struct List {};       // System.Collections.Generic.List`1 of Element (a record class or int)
template <class Record>
struct Array {};      // Record[]
}  // namespace wire

// No world reaches this far from its origin, in metres; a coordinate beyond it (1e38, say) is damage,
// not a place, and reads as the record's default like a NaN or an infinity does.
inline constexpr float worldLimit = 1e7f;

template <class Record>
struct Schema;

template <>
struct Schema<itemData> {
  static constexpr std::string_view name = "itemData";
  template <class Walk, class R>
  static void members(Walk& w, R& r) {
    w(r.id, "id", wire::Text{});
    w(r.title, "title", wire::Text{});
    w(r.type, "type", wire::Text{});
  }
};

template <>
struct Schema<MagItemData> {
  static constexpr std::string_view name = "MagItemData";
  template <class Walk, class R>
  static void members(Walk& w, R& r) {
    w(r.currentAmmo, "currentAmmo", wire::Int32{});
    Schema<itemData>::members(w, r);
  }
};

template <>
struct Schema<FirearmItemData> {
  static constexpr std::string_view name = "FirearmItemData";
  template <class Walk, class R>
  static void members(Walk& w, R& r) {
    w(r.magItem, "magItem", wire::Reference<MagItemData>{});
    w(r.attachedAttachments, "attachedAttachments", wire::Array<itemData>{});
    Schema<itemData>::members(w, r);
  }
};

template <>
struct Schema<StructureData> {
  static constexpr std::string_view name = "StructureData";
  template <class Walk, class R>
  static void members(Walk& w, R& r) {
    w(r.buildItem, "buildItem", wire::Reference<itemData>{});
    w(r.position, "position", wire::Place{});
    w(r.rotation, "rotation", wire::Angles{});
    w(r.health, "health", wire::Int32{});
    w(r.occupiedConnectionPoints, "occupiedConnectionPoints", wire::List<int>{});
  }
};

template <>
struct Schema<StorageStructureData> {
  static constexpr std::string_view name = "StorageStructureData";
  template <class Walk, class R>
  static void members(Walk& w, R& r) {
    w(r.storedItems, "storedItems", wire::List<itemData>{});
    Schema<StructureData>::members(w, r);
  }
};

template <>
struct Schema<SpawnerStructureData> {
  static constexpr std::string_view name = "SpawnerStructureData";
  template <class Walk, class R>
  static void members(Walk& w, R& r) {
    w(r.takenByPlayer, "takenByPlayer", wire::Boolean{});
    Schema<StructureData>::members(w, r);
  }
};

template <>
struct Schema<VehicleData> {
  static constexpr std::string_view name = "VehicleData";
  template <class Walk, class R>
  static void members(Walk& w, R& r) {
    w(r.title, "title", wire::Text{});
    w(r.position, "position", wire::Place{});
    w(r.rotation, "rotation", wire::Angles{});
    w(r.health, "health", wire::Int32{});
  }
};

template <>
struct Schema<VehicleSpawnData> {
  static constexpr std::string_view name = "VehicleSpawnData";
  template <class Walk, class R>
  static void members(Walk& w, R& r) {
    w(r.canSpawn, "canSpawn", wire::Boolean{});
    w(r.position, "position", wire::Place{});
  }
};

template <>
struct Schema<SaveData> {
  static constexpr std::string_view name = "SaveData";
  template <class Walk, class R>
  static void members(Walk& w, R& r) {
    w(r.saveName, "saveName", wire::Text{});
    w(r.playerPosition, "playerPosition", wire::Place{});
    w(r.playerRotation, "playerRotation", wire::Angles{});
    w(r.health, "health", wire::Int32{});
    w(r.hunger, "hunger", wire::Int32{});
    w(r.thirst, "thirst", wire::Int32{});
    w(r.infection, "infection", wire::Int32{});
    w(r.inventoryItems, "inventoryItems", wire::List<itemData>{});
    w(r.hotbarItems, "hotbarItems", wire::Array<itemData>{});
    w(r.equippedItem, "equippedItem", wire::Reference<itemData>{});
    w(r.equipment, "equipment", wire::Array<itemData>{});
    w(r.creativeMode, "creativeMode", wire::Boolean{});
    w(r.timeOfDay, "timeOfDay", wire::Hour{});
    w(r.builtStructures, "builtStructures", wire::List<StructureData>{});
    w(r.allVehicles, "allVehicles", wire::List<VehicleData>{});
    w(r.allVehicleSpawns, "allVehicleSpawns", wire::List<VehicleSpawnData>{});
  }
};

// A family: the record classes a member of its base class may hold, the most derived first (the writer
// takes the first that fits). One object of the file is one record of one family.
template <class Base>
struct Family {
  using classes = std::tuple<Base>;
};
template <>
struct Family<itemData> {
  using classes = std::tuple<FirearmItemData, MagItemData, itemData>;
};
template <>
struct Family<StructureData> {
  using classes = std::tuple<StorageStructureData, SpawnerStructureData, StructureData>;
};

// The family a record class belongs to.
template <class Record>
struct FamilyOf {
  using type = Record;
};
template <>
struct FamilyOf<MagItemData> {
  using type = itemData;
};
template <>
struct FamilyOf<FirearmItemData> {
  using type = itemData;
};
template <>
struct FamilyOf<StorageStructureData> {
  using type = StructureData;
};
template <>
struct FamilyOf<SpawnerStructureData> {
  using type = StructureData;
};
template <class Record>
using FamilyBase = typename FamilyOf<Record>::type;

// Every record class with a class record of its own, and every element type a list holds.
using RecordClasses = std::tuple<SaveData, itemData, MagItemData, FirearmItemData, StructureData,
                                 StorageStructureData, SpawnerStructureData, VehicleData, VehicleSpawnData>;
using ListElements = std::tuple<itemData, StructureData, VehicleData, VehicleSpawnData, int>;

// The position of T in the tuple, for tables indexed by class.
template <class T, class Tuple>
struct IndexIn;
template <class T, class... Ts>
struct IndexIn<T, std::tuple<Ts...>> {
  static constexpr std::size_t value = [] {
    constexpr bool match[] = {std::is_same_v<T, Ts>...};
    for (std::size_t i = 0; i < sizeof...(Ts); ++i) {
      if (match[i]) return i;
    }
    return sizeof...(Ts);
  }();
  static_assert(value < sizeof...(Ts), "not in the schema");
};
template <class T, class Tuple>
inline constexpr std::size_t indexIn = IndexIn<T, Tuple>::value;

// Calls f(std::type_identity<T>{}) for each type of the tuple, in order.
template <class Tuple, class F>
void forEachType(F&& f) {
  [&]<class... Ts>(std::type_identity<std::tuple<Ts...>>) { (f(std::type_identity<Ts>{}), ...); }(
      std::type_identity<Tuple>{});
}

// ---- Wire types as the class records declare them, for classes of the library at `library`.

inline constexpr std::string_view int32ClassName =
    "System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// The name of a list class, as .NET names List<T>.
template <class Element>
std::string listName() {
  std::string element;
  if constexpr (std::is_same_v<Element, int>) element = int32ClassName;
  else element = std::string(Schema<Element>::name) + ", " + std::string(saveLibraryName);
  return "System.Collections.Generic.List`1[[" + element + "]]";
}

using engine::nrbf::BinaryType;
using engine::nrbf::MemberType;
using engine::nrbf::PrimitiveType;

template <class Element>
MemberType arrayType(std::int32_t library) {
  if constexpr (std::is_same_v<Element, int>) return MemberType::ofPrimitiveArray(PrimitiveType::Int32);
  else return MemberType::ofClass(std::string(Schema<Element>::name) + "[]", library);
}
inline MemberType memberType(wire::Text, std::int32_t) { return MemberType::of(BinaryType::String); }
inline MemberType memberType(wire::Int32, std::int32_t) { return MemberType::ofPrimitive(PrimitiveType::Int32); }
inline MemberType memberType(wire::Boolean, std::int32_t) { return MemberType::ofPrimitive(PrimitiveType::Boolean); }
inline MemberType memberType(wire::Single, std::int32_t) { return MemberType::ofPrimitive(PrimitiveType::Single); }
inline MemberType memberType(wire::Hour, std::int32_t) { return MemberType::ofPrimitive(PrimitiveType::Single); }
inline MemberType memberType(wire::Place, std::int32_t library) { return MemberType::ofClass("Vec3", library); }
inline MemberType memberType(wire::Angles, std::int32_t library) { return MemberType::ofClass("Vec3", library); }
template <class Record>
MemberType memberType(wire::Reference<Record>, std::int32_t library) {
  return MemberType::ofClass(std::string(Schema<Record>::name), library);
}
template <class Element>
MemberType memberType(wire::List<Element>, std::int32_t) {
  return MemberType::ofSystemClass(listName<Element>());
}
template <class Record>
MemberType memberType(wire::Array<Record>, std::int32_t library) {
  return arrayType<Record>(library);
}

// The member names and types of a record class.
struct Layout {
  std::vector<std::string> names;
  std::vector<MemberType> types;

  void operator()(const auto&, std::string_view name, auto type) {
    names.emplace_back(name);
    types.push_back(memberType(type, library));
  }
  std::int32_t library = 0;
};
template <class Record>
Layout layoutOf(std::int32_t library) {
  Layout layout;
  layout.library = library;
  static const Record sample;
  Schema<Record>::members(layout, sample);
  return layout;
}

}  // namespace save_schema
