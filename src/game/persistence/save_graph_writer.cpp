#include <array>
#include <stdexcept>
#include <unordered_map>

#include "game/persistence/save_graph.h"
#include "game/persistence/save_graph_schema.h"

using namespace engine::nrbf;
using namespace save_schema;

namespace {

constexpr std::string_view int32ClassName =
    "System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

template <class Element>
std::string listName() {
  std::string element;
  if constexpr (std::is_same_v<Element, int>) element = int32ClassName;
  else element = std::string(Schema<Element>::name) + ", " + std::string(saveLibraryName);
  return "System.Collections.Generic.List`1[[" + element + "]]";
}

// Walks the schema of each record, adding its objects to a graph in the order BinaryFormatter numbers
// them: a record first, then its members' objects in member order, depth first.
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
    ObjectIndex root = newClass(recordLayouts_[indexIn<SaveData, RecordClasses>]);
    graph_.libraries[library_].id = nextId_++;
    fill(root, save);
    graph_.root = root.index;
    return std::move(graph_);
  }

  // One member of the record being filled: its objects are added and numbered now.
  void operator()(const std::string& s, std::string_view, wire::Text) { members_->push_back(string(s)); }
  void operator()(int v, std::string_view, wire::Int32) { members_->push_back(std::int32_t{v}); }
  void operator()(bool v, std::string_view, wire::Boolean) { members_->push_back(v); }
  void operator()(float v, std::string_view, wire::Single) { members_->push_back(v); }
  void operator()(float v, std::string_view, wire::Hour) { members_->push_back(v); }
  void operator()(const Vec3& v, std::string_view, wire::Place) { members_->push_back(vec3(v)); }
  void operator()(const Vec3& v, std::string_view, wire::Angles) { members_->push_back(vec3(v)); }
  template <class Record, class Held>
  void operator()(const std::shared_ptr<Held>& record, std::string_view, wire::Reference<Record>) {
    members_->push_back(reference(record));
  }
  template <class Element, class Held>
  void operator()(const std::optional<std::vector<Held>>& values, std::string_view, wire::List<Element>) {
    members_->push_back(list<Element>(values));
  }
  template <class Record>
  void operator()(const std::optional<ItemList>& items, std::string_view, wire::Array<Record>) {
    members_->push_back(items ? array<Record>(*items) : Value{Null{}});
  }

 private:
  // About how many objects the world becomes, so the tables seldom grow.
  static std::size_t objectEstimate(const SaveData& save) {
    auto n = [](const auto& list) -> std::size_t { return list ? list->size() : 0; };
    return 64 + 12 * n(save.builtStructures) + 8 * n(save.allVehicles) + 4 * n(save.allVehicleSpawns) +
           6 * (n(save.inventoryItems) + n(save.hotbarItems) + n(save.equipment));
  }

  // Member types as the schema's wire types declare them.
  MemberType cls(std::string_view name) const { return MemberType::ofClass(std::string(name), library_); }
  MemberType typeOf(wire::Text) const { return MemberType::of(BinaryType::String); }
  MemberType typeOf(wire::Int32) const { return MemberType::ofPrimitive(PrimitiveType::Int32); }
  MemberType typeOf(wire::Boolean) const { return MemberType::ofPrimitive(PrimitiveType::Boolean); }
  MemberType typeOf(wire::Single) const { return MemberType::ofPrimitive(PrimitiveType::Single); }
  MemberType typeOf(wire::Hour) const { return MemberType::ofPrimitive(PrimitiveType::Single); }
  MemberType typeOf(wire::Place) const { return cls("Vec3"); }
  MemberType typeOf(wire::Angles) const { return cls("Vec3"); }
  template <class Record>
  MemberType typeOf(wire::Reference<Record>) const { return cls(Schema<Record>::name); }
  template <class Element>
  MemberType typeOf(wire::List<Element>) const { return MemberType::ofSystemClass(listName<Element>()); }
  template <class Record>
  MemberType typeOf(wire::Array<Record>) const { return arrayType<Record>(); }
  template <class Element>
  MemberType arrayType() const {
    if constexpr (std::is_same_v<Element, int>) return MemberType::ofPrimitiveArray(PrimitiveType::Int32);
    else return cls(std::string(Schema<Element>::name) + "[]");
  }
  template <class Element>
  MemberType elementType() const {
    if constexpr (std::is_same_v<Element, int>) return MemberType::ofPrimitive(PrimitiveType::Int32);
    else return cls(Schema<Element>::name);
  }

  // Walks a schema for the names and types of its members.
  struct LayoutCollector {
    const GraphBuilder& builder;
    ClassLayout layout;
    void operator()(const auto&, std::string_view name, auto type) {
      layout.memberNames.emplace_back(name);
      layout.memberTypes.push_back(builder.typeOf(type));
    }
  };

  void defineLayouts() {
    forEachType<RecordClasses>([this]<class Record>(std::type_identity<Record>) {
      LayoutCollector collect{*this, {std::string(Schema<Record>::name), library_, {}, {}, true}};
      static const Record sample;
      Schema<Record>::members(collect, sample);
      recordLayouts_[indexIn<Record, RecordClasses>] = graph_.addLayout(std::move(collect.layout));
    });
    MemberType i32 = MemberType::ofPrimitive(PrimitiveType::Int32);
    forEachType<ListElements>([&]<class Element>(std::type_identity<Element>) {
      listLayouts_[indexIn<Element, ListElements>] = graph_.addLayout(
          {listName<Element>(), noLibrary, {"_items", "_size", "_version"}, {arrayType<Element>(), i32, i32}, true});
    });
  }

  // Adds an empty class object first, so that a record reached again while its members are built is
  // referenced instead of walked again.
  ObjectIndex newClass(std::uint32_t layout) { return graph_.add(nextId_++, ClassObject{layout, false, graph_.values()}); }

  // Fills the class object with the record's members, walking its schema.
  template <class Record>
  void fill(ObjectIndex ref, const Record& record) {
    Values m = graph_.values();
    m.reserve(graph_.layouts[graph_.objects[ref.index].as<ClassObject>()->layout].memberNames.size());
    Values* outer = std::exchange(members_, &m);
    Schema<Record>::members(*this, record);
    members_ = outer;
    graph_.objects[ref.index].as<ClassObject>()->members = std::move(m);
  }

  // A record reached from several places becomes one object. One held by a single pointer can be
  // reached only once, so it stays out of the table.
  template <class Held>
  Value reference(const std::shared_ptr<Held>& record) {
    if (!record) return Null{};
    if (record.use_count() > 1) {
      auto it = shared_.find(record.get());
      if (it != shared_.end()) return it->second;
    }
    std::optional<ObjectIndex> made;
    forEachType<typename Family<FamilyBase<Held>>::classes>([&]<class Record>(std::type_identity<Record>) {
      if (made) return;
      if constexpr (std::is_base_of_v<Held, Record> || std::is_base_of_v<Record, Held>) {
        const auto* exact = dynamic_cast<const Record*>(record.get());
        if (!exact) return;
        made = newClass(recordLayouts_[indexIn<Record, RecordClasses>]);
        if (record.use_count() > 1) shared_.emplace(record.get(), *made);
        fill(*made, *exact);
      }
    });
    return *made;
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

  // A .NET List<T>: its items array (exactly as long as the list) with size and version.
  template <class Element, class Held>
  Value list(const std::optional<std::vector<Held>>& values) {
    if (!values) return Null{};
    ObjectIndex ref = newClass(listLayouts_[indexIn<Element, ListElements>]);
    Value items = array<Element>(*values);
    graph_.objects[ref.index].as<ClassObject>()->members =
        graph_.values({items, static_cast<std::int32_t>(values->size()), std::int32_t{0}});
    return ref;
  }

  template <class Element, class Held>
  Value array(const std::vector<Held>& values) {
    ObjectIndex ref = graph_.add(nextId_++, ArrayObject{ArrayShape::Single, graph_.bounds({static_cast<std::int32_t>(values.size())}),
                                                graph_.bounds(), elementType<Element>(), graph_.values()});
    Values elements = graph_.values();
    elements.reserve(values.size());
    for (const Held& v : values) {
      if constexpr (std::is_same_v<Element, int>) elements.push_back(std::int32_t{v});
      else elements.push_back(reference(v));
    }
    graph_.objects[ref.index].as<ArrayObject>()->elements = std::move(elements);
    return ref;
  }

  static constexpr std::uint32_t noLayout = UINT32_MAX;

  const SerializationSurrogate<Vec3>* vec3Surrogate_;
  Graph graph_;
  SerializationInfo info_;
  std::int32_t nextId_ = 1;
  std::int32_t library_ = noLibrary;
  std::unordered_map<const void*, ObjectIndex> shared_;
  std::array<std::uint32_t, std::tuple_size_v<RecordClasses>> recordLayouts_{};
  std::array<std::uint32_t, std::tuple_size_v<ListElements>> listLayouts_{};
  std::uint32_t vec3Layout_ = noLayout;
  Values* members_ = nullptr;  // the members of the record being filled
};

}  // namespace

Graph saveDataToGraph(const SaveData& saveData, const SurrogateSelector& surrogates) {
  return GraphBuilder(saveData, surrogates).build(saveData);
}
