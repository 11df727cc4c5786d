#include <stdexcept>
#include <unordered_map>

#include "game/persistence/save_graph.h"

using namespace engine::nrbf;

namespace {

std::string listName(std::string_view element, std::string_view library) {
  return "System.Collections.Generic.List`1[[" + std::string(element) + ", " + std::string(library) + "]]";
}

class GraphBuilder {
 public:
  // The graph's arena is sized for the objects expected, with two or three values each and some arrays.
  GraphBuilder(const SaveData& save, const SurrogateSelector& surrogates)
      : vec3Surrogate_(surrogates.getSurrogate<Vec3>()), graph_(objectEstimate(save) * 100) {
    if (!vec3Surrogate_) throw std::logic_error("the formatter has no Vec3 surrogate");
  }

  Graph build(const SaveData& save) {
    graph_.objects.reserve(objectEstimate(save));
    library_ = graph_.addLibrary(0, std::string(saveLibraryName));
    defineLayouts();
    // Numbered as BinaryFormatter numbers them: the root first, then its library.
    ObjectIndex root = newClass(saveData_);
    graph_.libraries[library_].id = nextId_++;
    Values m = graph_.values();
    m.reserve(16);
    m.push_back(string(save.saveName));
    m.push_back(vec3(save.playerPosition));
    m.push_back(vec3(save.playerRotation));
    m.push_back(save.health);
    m.push_back(save.hunger);
    m.push_back(save.thirst);
    m.push_back(save.infection);
    m.push_back(itemList(save.inventoryItems));
    m.push_back(itemArray(save.hotbarItems));
    m.push_back(item(save.equippedItem));
    m.push_back(itemArray(save.equipment));
    m.push_back(save.creativeMode);
    m.push_back(save.timeOfDay);
    m.push_back(list(save.builtStructures, structureList_, structureArray_, [this](const auto& s) { return structure(s); }));
    m.push_back(list(save.allVehicles, vehicleList_, vehicleArray_, [this](const auto& v) { return vehicle(v); }));
    m.push_back(list(save.allVehicleSpawns, spawnList_, spawnArray_, [this](const auto& s) { return spawn(s); }));
    members(root) = std::move(m);
    graph_.root = root.index;
    return std::move(graph_);
  }

 private:
  // About how many objects the world becomes, so the tables seldom grow.
  static std::size_t objectEstimate(const SaveData& save) {
    auto n = [](const auto& list) -> std::size_t { return list ? list->size() : 0; };
    return 64 + 12 * n(save.builtStructures) + 8 * n(save.allVehicles) + 4 * n(save.allVehicleSpawns) +
           6 * (n(save.inventoryItems) + n(save.hotbarItems) + n(save.equipment));
  }

  void defineLayouts() {
    MemberType str = MemberType::of(BinaryType::String);
    MemberType i32 = MemberType::ofPrimitive(PrimitiveType::Int32);
    MemberType boolean = MemberType::ofPrimitive(PrimitiveType::Boolean);
    MemberType vec = cls("Vec3");
    MemberType itemArrayType = cls("itemData[]");
    MemberType itemList = MemberType::ofSystemClass(listName("itemData", saveLibraryName));
    MemberType intList = MemberType::ofSystemClass(
        "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]");
    auto layout = [this](std::string name, std::int32_t library, std::vector<std::string> names,
                         std::vector<MemberType> types) {
      return graph_.addLayout({std::move(name), library, std::move(names), std::move(types), true});
    };
    auto record = [&](std::string name, std::vector<std::string> names, std::vector<MemberType> types) {
      return layout(std::move(name), library_, std::move(names), std::move(types));
    };
    auto genericList = [&](std::string element, MemberType items) {
      return layout(element == "System.Int32" ? intList.className : listName(element, saveLibraryName), noLibrary,
                    {"_items", "_size", "_version"}, {std::move(items), i32, i32});
    };
    // Fields of a derived class come before those of its base, as BinaryFormatter orders them.
    saveData_ = record("SaveData",
        {"saveName", "playerPosition", "playerRotation", "health", "hunger", "thirst", "infection", "inventoryItems",
         "hotbarItems", "equippedItem", "equipment", "creativeMode", "timeOfDay", "builtStructures", "allVehicles",
         "allVehicleSpawns"},
        {str, vec, vec, i32, i32, i32, i32, itemList, itemArrayType, cls("itemData"), itemArrayType,
         boolean, MemberType::ofPrimitive(PrimitiveType::Single), MemberType::ofSystemClass(listName("StructureData", saveLibraryName)),
         MemberType::ofSystemClass(listName("VehicleData", saveLibraryName)),
         MemberType::ofSystemClass(listName("VehicleSpawnData", saveLibraryName))});
    itemData_ = record("itemData", {"id", "title", "type"}, {str, str, str});
    magItemData_ = record("MagItemData", {"currentAmmo", "id", "title", "type"}, {i32, str, str, str});
    firearmItemData_ = record("FirearmItemData", {"magItem", "attachedAttachments", "id", "title", "type"},
                              {cls("MagItemData"), itemArrayType, str, str, str});
    std::vector<std::string> structureNames{"buildItem", "position", "rotation", "health", "occupiedConnectionPoints"};
    std::vector<MemberType> structureTypes{cls("itemData"), vec, vec, i32, intList};
    structureData_ = record("StructureData", structureNames, structureTypes);
    auto derivedStructure = [&](std::string name, std::string member, MemberType type) {
      std::vector<std::string> names{std::move(member)};
      names.insert(names.end(), structureNames.begin(), structureNames.end());
      std::vector<MemberType> types{std::move(type)};
      types.insert(types.end(), structureTypes.begin(), structureTypes.end());
      return record(std::move(name), std::move(names), std::move(types));
    };
    storageStructureData_ = derivedStructure("StorageStructureData", "storedItems", itemList);
    spawnerStructureData_ = derivedStructure("SpawnerStructureData", "takenByPlayer", boolean);
    vehicleData_ = record("VehicleData", {"title", "position", "rotation", "health"}, {str, vec, vec, i32});
    vehicleSpawnData_ = record("VehicleSpawnData", {"canSpawn", "position"}, {boolean, vec});
    itemList_ = genericList("itemData", itemArrayType);
    structureList_ = genericList("StructureData", cls("StructureData[]"));
    vehicleList_ = genericList("VehicleData", cls("VehicleData[]"));
    spawnList_ = genericList("VehicleSpawnData", cls("VehicleSpawnData[]"));
    intList_ = genericList("System.Int32", MemberType::ofPrimitiveArray(PrimitiveType::Int32));
    itemArray_ = cls("itemData");
    structureArray_ = cls("StructureData");
    vehicleArray_ = cls("VehicleData");
    spawnArray_ = cls("VehicleSpawnData");
  }

  MemberType cls(std::string name) const { return MemberType::ofClass(std::move(name), library_); }

  // Adds an empty class object first, so that a record reached again while its members are built is
  // referenced instead of walked again.
  ObjectIndex newClass(std::uint32_t layout) { return graph_.add(nextId_++, ClassObject{layout, false, graph_.values()}); }
  Values& members(ObjectIndex ref) { return graph_.objects[ref.index].as<ClassObject>()->members; }

  // A record reached from several places becomes one object. One held by a single pointer can be
  // reached only once, so it stays out of the table.
  template <class Record>
  std::optional<ObjectIndex> known(const std::shared_ptr<Record>& record) const {
    if (record.use_count() == 1) return std::nullopt;
    auto it = shared_.find(record.get());
    if (it == shared_.end()) return std::nullopt;
    return it->second;
  }
  template <class Record>
  ObjectIndex remember(const std::shared_ptr<Record>& record, std::uint32_t layout) {
    ObjectIndex ref = newClass(layout);
    if (record.use_count() > 1) shared_.emplace(record.get(), ref);
    return ref;
  }

  Value string(const std::string& s) {
    if (s.empty()) return Null{};
    return graph_.add(nextId_++, StringObject{s});
  }

  Value vec3(const Vec3& v) {
    info_.clear();
    vec3Surrogate_->getObjectData(v, info_);
    if (vec3Layout_ == noLayout) {
      ClassLayout layout{"Vec3", library_, {}, {}, true};
      for (const auto& e : info_.entries()) {
        layout.memberNames.emplace_back(e.name);
        layout.memberTypes.push_back(MemberType::ofPrimitive(primitiveTypeOf(e.value)));
      }
      vec3Layout_ = graph_.addLayout(std::move(layout));
    }
    ClassObject object{vec3Layout_, true, graph_.values()};
    object.members.reserve(info_.entries().size());
    for (const auto& e : info_.entries()) object.members.push_back(e.value);
    // Value types are numbered negatively, as BinaryFormatter numbers them.
    return graph_.add(-nextId_++, std::move(object));
  }

  // Members are listed in braces: their objects are numbered in the order the list is evaluated.
  Value item(const std::shared_ptr<itemData>& record) {
    if (!record) return Null{};
    if (auto ref = known(record)) return *ref;
    if (auto* firearm = dynamic_cast<const FirearmItemData*>(record.get())) {
      ObjectIndex ref = remember(record, firearmItemData_);
      members(ref) = graph_.values({item(firearm->magItem), itemArray(firearm->attachedAttachments),
                                    string(record->id), string(record->title), string(record->type)});
      return ref;
    }
    if (auto* magazine = dynamic_cast<const MagItemData*>(record.get())) {
      ObjectIndex ref = remember(record, magItemData_);
      members(ref) = graph_.values(
          {magazine->currentAmmo, string(record->id), string(record->title), string(record->type)});
      return ref;
    }
    ObjectIndex ref = remember(record, itemData_);
    members(ref) = graph_.values({string(record->id), string(record->title), string(record->type)});
    return ref;
  }

  Value structure(const std::shared_ptr<StructureData>& record) {
    if (!record) return Null{};
    if (auto ref = known(record)) return *ref;
    auto* storage = dynamic_cast<const StorageStructureData*>(record.get());
    auto* spawner = dynamic_cast<const SpawnerStructureData*>(record.get());
    ObjectIndex ref = remember(record, storage ? storageStructureData_ : spawner ? spawnerStructureData_ : structureData_);
    Values m = graph_.values();
    m.reserve(storage || spawner ? 6 : 5);
    if (storage) m.push_back(itemList(storage->storedItems));
    if (spawner) m.push_back(spawner->takenByPlayer);
    m.push_back(item(record->buildItem));
    m.push_back(vec3(record->position));
    m.push_back(vec3(record->rotation));
    m.push_back(record->health);
    m.push_back(intList(record->occupiedConnectionPoints));
    members(ref) = std::move(m);
    return ref;
  }

  Value vehicle(const std::shared_ptr<VehicleData>& record) {
    if (!record) return Null{};
    if (auto ref = known(record)) return *ref;
    ObjectIndex ref = remember(record, vehicleData_);
    members(ref) = graph_.values({string(record->title), vec3(record->position), vec3(record->rotation), record->health});
    return ref;
  }

  Value spawn(const std::shared_ptr<VehicleSpawnData>& record) {
    if (!record) return Null{};
    if (auto ref = known(record)) return *ref;
    ObjectIndex ref = remember(record, vehicleSpawnData_);
    members(ref) = graph_.values({record->canSpawn, vec3(record->position)});
    return ref;
  }

  // A .NET List<T>: its items array (exactly as long as the list) with size and version.
  template <class T, class Element>
  Value list(const std::vector<T>* values, std::uint32_t listLayout, const MemberType& elementType, Element element) {
    if (!values) return Null{};
    ObjectIndex ref = newClass(listLayout);
    Value items = array(*values, elementType, element);
    members(ref) = graph_.values({items, static_cast<std::int32_t>(values->size()), std::int32_t{0}});
    return ref;
  }
  template <class T, class Element>
  Value list(const std::optional<std::vector<T>>& values, std::uint32_t listLayout, const MemberType& elementType,
             Element element) {
    return list(values ? &*values : nullptr, listLayout, elementType, element);
  }

  template <class T, class Element>
  Value array(const std::vector<T>& values, const MemberType& elementType, Element element) {
    ObjectIndex ref = graph_.add(nextId_++, ArrayObject{ArrayShape::Single, graph_.bounds({static_cast<std::int32_t>(values.size())}),
                                                graph_.bounds(), elementType, graph_.values()});
    Values elements = graph_.values();
    elements.reserve(values.size());
    for (const T& v : values) elements.push_back(element(v));
    graph_.objects[ref.index].as<ArrayObject>()->elements = std::move(elements);
    return ref;
  }

  Value itemList(const std::optional<ItemList>& items) {
    return list(items, itemList_, itemArray_, [this](const auto& i) { return item(i); });
  }

  Value itemArray(const std::optional<ItemList>& items) {
    if (!items) return Null{};
    return array(*items, itemArray_, [this](const auto& i) { return item(i); });
  }

  Value intList(const std::optional<std::vector<int>>& values) {
    return list(values, intList_, MemberType::ofPrimitive(PrimitiveType::Int32),
                [](int v) { return Value{std::int32_t{v}}; });
  }

  static constexpr std::uint32_t noLayout = UINT32_MAX;

  const SerializationSurrogate<Vec3>* vec3Surrogate_;
  Graph graph_;
  SerializationInfo info_;
  std::int32_t nextId_ = 1;
  std::int32_t library_ = noLibrary;
  std::unordered_map<const void*, ObjectIndex> shared_;
  std::uint32_t saveData_ = 0, itemData_ = 0, magItemData_ = 0, firearmItemData_ = 0,
                structureData_ = 0, storageStructureData_ = 0, spawnerStructureData_ = 0, vehicleData_ = 0,
                vehicleSpawnData_ = 0, itemList_ = 0, structureList_ = 0, vehicleList_ = 0, spawnList_ = 0,
                intList_ = 0, vec3Layout_ = noLayout;
  MemberType itemArray_, structureArray_, vehicleArray_, spawnArray_;
};

}  // namespace

Graph saveDataToGraph(const SaveData& saveData, const SurrogateSelector& surrogates) {
  return GraphBuilder(saveData, surrogates).build(saveData);
}
