/*
 * Rebuilds a SaveData from an NRBF graph by walking down from the root record and fetching members
 * by name. Items, structures, vehicles and spawns pass through one memoizing step, so an object
 * referenced twice yields the same shared pointer twice, while lists and arrays are copied into
 * vectors. Tables indexed by object or by layout carry the progress of the walk: what is being
 * read, what is finished and where the next member probably sits. A value of an unexpected kind
 * ends the walk with an exception, so the caller gets a complete world or none.
 */
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "engine/nrbf/format_error.h"
#include "game/persistence/save_graph.h"

using namespace engine::nrbf;

namespace {

// Deeper than any world record goes (items inside containers inside lists); bounds the recursion.
constexpr int maxDepth = 64;

// Being noreturn lets callers end a branch here: in item() and structure() the record pointer is
// known to be set once the chain of kinds is passed.
[[noreturn]] void fail(const std::string& why) { throw FormatError("save: " + why); }

// Serves one graph for one read(), since the object states and the repeat budget are not reset. It
// keeps a reference to the graph, which must outlive it.
class RecordReader {
 public:
  RecordReader(const Graph& graph, const SurrogateSelector& surrogates)
      : graph_(graph),
        vec3Surrogate_(surrogates.getSurrogate<Vec3>()),
        madeAt_(graph.objects.size(), 0),
        state_(graph.objects.size(), State::Unseen),
        nextMember_(graph.layouts.size(), 0),
        kinds_(graph.layouts.size(), Kind::Unknown),
        repeatBudget_(graph.objects.size()) {
    // A missing surrogate is a setup mistake of the caller, not bad data, hence logic_error and
    // not FormatError.
    if (!vec3Surrogate_) throw std::logic_error("the formatter has no Vec3 surrogate");
  }

  std::shared_ptr<SaveData> read() {
    const ClassObject& c = classObject(ObjectIndex{graph_.root}, "the root");
    if (kind(c) != Kind::SaveData) fail("the root is a " + std::string(className(c)) + ", not a SaveData");
    // The root is marked by hand because it does not pass through shared(). A member that leads
    // back to it is then reported as a cycle.
    Visit visit(*this, graph_.root);
    auto save = std::make_shared<SaveData>();
    save->saveName = string(c, "saveName");
    save->playerPosition = vec3(c, "playerPosition");
    save->playerRotation = vec3(c, "playerRotation");
    save->health = primitive<std::int32_t>(c, "health");
    save->hunger = primitive<std::int32_t>(c, "hunger");
    save->thirst = primitive<std::int32_t>(c, "thirst");
    save->infection = primitive<std::int32_t>(c, "infection");
    // Items are memoized over the whole read, so an object held by both the inventory and the
    // hotbar comes out as one itemData with two owners.
    save->inventoryItems = itemList(member(c, "inventoryItems"));
    save->hotbarItems = itemArray(member(c, "hotbarItems"));
    save->equippedItem = item(member(c, "equippedItem"));
    save->equipment = itemArray(member(c, "equipment"));
    save->creativeMode = primitive<bool>(c, "creativeMode");
    save->timeOfDay = primitive<float>(c, "timeOfDay");
    save->builtStructures = list(member(c, "builtStructures"), [this](const Value& v) { return structure(v); });
    save->allVehicles = list(member(c, "allVehicles"), [this](const Value& v) { return vehicle(v); });
    save->allVehicleSpawns = list(member(c, "allVehicleSpawns"), [this](const Value& v) { return spawn(v); });
    return save;
  }

 private:
  enum class State : std::uint8_t { Unseen, Reading, Done };

  // Marks an object as being read while its members are: meeting it again on the way down is a cycle.
  class Visit {
   public:
    Visit(RecordReader& reader, std::uint32_t index) : reader_(reader), index_(index) {
      // Done is let through on purpose: an array may be read again from another place, and just an
      // object still open above this one makes a cycle.
      if (reader.state_[index] == State::Reading) fail("the records form a cycle");
      // Lists cost two levels, one for the list object and one for its items array. An item stored
      // in a structure sits at level 7: root 1, structure list 2, its array 3, structure 4, item
      // list 5, its array 6, item 7.
      if (++reader.depth_ > maxDepth) fail("records nested too deeply");
      reader.state_[index] = State::Reading;
    }
    ~Visit() {
      reader_.state_[index_] = State::Done;
      --reader_.depth_;
    }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

   private:
    RecordReader& reader_;
    std::uint32_t index_;
  };

  std::string_view className(const ClassObject& c) const { return graph_.layoutOf(c).name; }

  // The record class a class record stands for, told by name once per layout.
  enum class Kind : std::uint8_t {
    // Unknown means the name has not been looked up yet. Other means it was and matched nothing,
    // so an unfamiliar class is not searched for again.
    Unknown, Other, SaveData, Item, Magazine, Firearm, Structure, Storage, Spawner, Vehicle, VehicleSpawn, Vec3, List,
  };

  Kind kind(const ClassObject& c) {
    Kind& known = kinds_[c.layout];
    if (known == Kind::Unknown) known = kindOf(className(c));
    return known;
  }

  static Kind kindOf(std::string_view name) {
    static constexpr std::pair<std::string_view, Kind> names[] = {
        {"SaveData", Kind::SaveData},
        {"itemData", Kind::Item},
        {"MagItemData", Kind::Magazine},
        {"FirearmItemData", Kind::Firearm},
        {"StructureData", Kind::Structure},
        {"StorageStructureData", Kind::Storage},
        {"SpawnerStructureData", Kind::Spawner},
        {"VehicleData", Kind::Vehicle},
        {"VehicleSpawnData", Kind::VehicleSpawn},
        {"Vec3", Kind::Vec3},
    };
    for (const auto& [className, kind] : names) {
      if (name == className) return kind;
    }
    // A generic list carries its element type inside the brackets, so the prefix alone decides.
    // The elements are checked one by one by the callback that reads them.
    return name.starts_with("System.Collections.Generic.List`1[[") ? Kind::List : Kind::Other;
  }

  // Null, a primitive and a reference to a string or array all end in the same failure, so callers
  // that accept null must test for it first.
  const ClassObject& classObject(const Value& v, std::string_view what) const {
    const auto* ref = std::get_if<ObjectIndex>(&v);
    const ClassObject* c = ref ? graph_.object(*ref).as<ClassObject>() : nullptr;
    if (!c) fail(std::string(what) + " is not a class record");
    return *c;
  }

  const ArrayObject& arrayObject(const Value& v, std::string_view what) const {
    const auto* ref = std::get_if<ObjectIndex>(&v);
    const ArrayObject* a = ref ? graph_.object(*ref).as<ArrayObject>() : nullptr;
    if (!a) fail(std::string(what) + " is not an array");
    // There is one length per dimension: a 2 by 3 array has two lengths and is refused, because
    // elements() walks a single flat range.
    if (a->lengths.size() != 1) fail(std::string(what) + " has more than one dimension");
    return *a;
  }

  // Members are mostly read in the order of their class's layout, so the search for one starts where
  // the last one of that layout was found. Inlined, the comparison is with a name of known length.
  [[gnu::always_inline]] const Value& member(const ClassObject& c, std::string_view name) {
    const ClassLayout& layout = graph_.layoutOf(c);
    // Kept per layout, not per object, so a nested record of the same class can move it. That
    // costs a search but cannot return the wrong member, as the name is compared before the
    // position is used.
    std::size_t& next = nextMember_[c.layout];
    // For example, a name found at index 3 leaves 4 as the first guess for the next call. A guess
    // past the end or with another name falls back to the full search.
    if (next >= layout.memberNames.size() || !sameName(layout.memberNames[next], name)) next = memberIndex(c, name);
    return c.members[next++];
  }

  std::size_t memberIndex(const ClassObject& c, std::string_view name) const {
    int i = graph_.layoutOf(c).find(name);
    if (i < 0) fail(std::string(className(c)) + " has no member " + std::string(name));
    return static_cast<std::size_t>(i);
  }

  template <class T>
  T primitive(const ClassObject& c, std::string_view name) {
    // The stored type must match exactly and nothing is converted: an Int32 in a member read as
    // float fails.
    const T* v = std::get_if<T>(&member(c, name));
    if (!v) fail(std::string(className(c)) + "." + std::string(name) + " has the wrong type");
    return *v;
  }

  std::string string(const ClassObject& c, std::string_view name) {
    const Value& v = member(c, name);
    // Null reads as an empty string. The writer stores empty strings as null, so the two are one
    // value in a save.
    if (std::holds_alternative<Null>(v)) return {};
    const auto* ref = std::get_if<ObjectIndex>(&v);
    const StringObject* s = ref ? graph_.object(*ref).as<StringObject>() : nullptr;
    if (!s) fail(std::string(className(c)) + "." + std::string(name) + " is not a string");
    return std::string(s->value);
  }

  // Vectors are returned by value and are neither memoized nor marked as visited, since their
  // members are handed to the surrogate without being followed.
  Vec3 vec3(const ClassObject& owner, std::string_view name) {
    const ClassObject& c = classObject(member(owner, name), name);
    if (kind(c) != Kind::Vec3) fail(std::string(name) + " is not a Vec3");
    // Vectors of one layout share their member names: only the values change from one to the next.
    if (c.layout != infoLayout_ || c.members.size() != info_.entries().size()) {
      const ClassLayout& layout = graph_.layoutOf(c);
      info_.clear();
      for (std::size_t i = 0; i < c.members.size(); ++i) info_.addValue(layout.memberNames[i], c.members[i]);
      infoLayout_ = c.layout;
    } else {
      // Writing by position works because info_ was filled in the member order of this same
      // layout.
      for (std::size_t i = 0; i < c.members.size(); ++i) info_.setValue(i, c.members[i]);
    }
    return vec3Surrogate_->setObjectData(info_);
  }

  // A record met before is the same object again.
  template <class Record, class Make>
  std::shared_ptr<Record> shared(const Value& v, Make make) {
    if (std::holds_alternative<Null>(v)) return nullptr;
    const auto* ref = std::get_if<ObjectIndex>(&v);
    if (!ref) fail("a record member holds a primitive");
    // Looked up before Visit, so a finished record is returned without being opened again.
    if (std::uint32_t at = madeAt_[ref->index]) {
      const Made& made = made_[at - 1];
      // The pointer was stored as void from a shared_ptr<Record>, so casting it back is valid just
      // for that same Record. An object first read as an item and then met as a vehicle stops
      // here.
      if (made.family != &typeid(Record)) fail("one object is used as two kinds of record");
      return std::static_pointer_cast<Record>(made.record);
    }
    Visit visit(*this, ref->index);
    std::shared_ptr<Record> record = make(classObject(v, "a record"));
    made_.push_back({record, &typeid(Record)});
    // Entered after make() returns, so inner records come first: a firearm's new magazine may take
    // place 1 and the firearm 2. Until then the Reading state guards against a loop.
    madeAt_[ref->index] = static_cast<std::uint32_t>(made_.size());
    return record;
  }

  std::shared_ptr<itemData> item(const Value& v) {
    return shared<itemData>(v, [this](const ClassObject& c) -> std::shared_ptr<itemData> {
      Kind k = kind(c);
      std::shared_ptr<itemData> record;
      if (k == Kind::Firearm) {
        auto firearm = std::make_shared<FirearmItemData>();
        firearm->magItem = std::dynamic_pointer_cast<MagItemData>(item(member(c, "magItem")));
        // The cast gives null both for an empty magazine slot and for an item of another class.
        // Looking at the raw member again tells them apart.
        if (!firearm->magItem && !std::holds_alternative<Null>(member(c, "magItem"))) {
          fail("FirearmItemData.magItem is not a MagItemData");
        }
        firearm->attachedAttachments = itemArray(member(c, "attachedAttachments"));
        record = firearm;
      } else if (k == Kind::Magazine) {
        auto magazine = std::make_shared<MagItemData>();
        magazine->currentAmmo = primitive<std::int32_t>(c, "currentAmmo");
        record = magazine;
      } else if (k == Kind::Item) {
        record = std::make_shared<itemData>();
      } else {
        fail("an item is a " + std::string(className(c)));
      }
      record->id = string(c, "id");
      record->title = string(c, "title");
      record->type = string(c, "type");
      return record;
    });
  }

  std::shared_ptr<StructureData> structure(const Value& v) {
    return shared<StructureData>(v, [this](const ClassObject& c) -> std::shared_ptr<StructureData> {
      Kind k = kind(c);
      std::shared_ptr<StructureData> record;
      if (k == Kind::Storage) {
        auto storage = std::make_shared<StorageStructureData>();
        storage->storedItems = itemList(member(c, "storedItems"));
        record = storage;
      } else if (k == Kind::Spawner) {
        auto spawner = std::make_shared<SpawnerStructureData>();
        spawner->takenByPlayer = primitive<bool>(c, "takenByPlayer");
        record = spawner;
      } else if (k == Kind::Structure) {
        record = std::make_shared<StructureData>();
      } else {
        fail("a structure is a " + std::string(className(c)));
      }
      record->buildItem = item(member(c, "buildItem"));
      record->position = vec3(c, "position");
      record->rotation = vec3(c, "rotation");
      record->health = primitive<std::int32_t>(c, "health");
      // Connection points are stored in the array as plain Int32 values, not as references to
      // objects, so they need no memoizing.
      record->occupiedConnectionPoints = list(member(c, "occupiedConnectionPoints"), [](const Value& p) {
        const auto* i = std::get_if<std::int32_t>(&p);
        if (!i) fail("a connection point is not an Int32");
        return *i;
      });
      return record;
    });
  }

  std::shared_ptr<VehicleData> vehicle(const Value& v) {
    return shared<VehicleData>(v, [this](const ClassObject& c) {
      if (kind(c) != Kind::Vehicle) fail("a vehicle is a " + std::string(className(c)));
      auto record = std::make_shared<VehicleData>();
      record->title = string(c, "title");
      record->position = vec3(c, "position");
      record->rotation = vec3(c, "rotation");
      record->health = primitive<std::int32_t>(c, "health");
      return record;
    });
  }

  std::shared_ptr<VehicleSpawnData> spawn(const Value& v) {
    return shared<VehicleSpawnData>(v, [this](const ClassObject& c) {
      if (kind(c) != Kind::VehicleSpawn) fail("a vehicle spawn is a " + std::string(className(c)));
      auto record = std::make_shared<VehicleSpawnData>();
      record->canSpawn = primitive<bool>(c, "canSpawn");
      record->position = vec3(c, "position");
      return record;
    });
  }

  // A null array stays nullopt, distinct from an empty one, and null entries stay null pointers,
  // so slot positions are kept.
  std::optional<ItemList> itemArray(const Value& v) {
    return elements(v, std::nullopt, [this](const Value& e) { return item(e); });
  }

  std::optional<ItemList> itemList(const Value& v) {
    return list(v, [this](const Value& e) { return item(e); });
  }

  // A .NET List<T>: the first _size entries of its items array.
  template <class Element>
  auto list(const Value& v, Element element) -> std::optional<std::vector<decltype(element(v))>> {
    if (std::holds_alternative<Null>(v)) return std::nullopt;
    const auto* ref = std::get_if<ObjectIndex>(&v);
    if (!ref) fail("a list member holds a primitive");
    Visit visit(*this, ref->index);
    const ClassObject& c = classObject(v, "a list");
    if (kind(c) != Kind::List) fail("a list is a " + std::string(className(c)));
    std::int32_t size = primitive<std::int32_t>(c, "_size");
    if (size < 0) fail("a list has a negative size");
    // With _size 3 and an items array of 4, the fourth entry is spare capacity and is not read.
    auto items = elements(member(c, "_items"), static_cast<std::size_t>(size), element);
    if (!items) fail("a list has no items array");
    return items;
  }

  // Elements of a one-dimensional array, all of them or the first `count`. The record model holds lists
  // by value, so an array reached from several places (.NET shares one empty array among all empty
  // lists) is copied for each. First copies add up to at most the graph's elements; the repeated ones may
  // not add up to more values than the graph has objects, or a small file could cost quadratic time.
  template <class Element>
  auto elements(const Value& v, std::optional<std::size_t> count, Element element)
      -> std::optional<std::vector<decltype(element(v))>> {
    if (std::holds_alternative<Null>(v)) return std::nullopt;
    const ArrayObject& a = arrayObject(v, "an array member");
    std::uint32_t index = std::get<ObjectIndex>(v).index;
    // Must be taken before Visit, which overwrites the state with Reading.
    bool repeated = state_[index] == State::Done;
    Visit visit(*this, index);
    std::size_t n = count.value_or(a.elements.size());
    // Checked before reserve(), so a false _size cannot ask for more room than the array has
    // elements.
    if (n > a.elements.size()) fail("a list is longer than its items array");
    if (repeated) {
      // In a graph of 10 objects, an array of 4 is free the first time, leaves 6 after the second
      // and 2 after the third, and fails on the fourth. Empty arrays cost nothing however often
      // they are shared.
      if (n > repeatBudget_) fail("arrays are shared too often");
      repeatBudget_ -= n;
    }
    std::vector<decltype(element(v))> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(element(a.elements[i]));
    return out;
  }

  const Graph& graph_;
  const SerializationSurrogate<Vec3>* vec3Surrogate_;
  // Records already made, with the base class they were made as.
  struct Made {
    // Shares ownership with the world being built, so dropping the reader leaves the records
    // alive.
    std::shared_ptr<void> record;
    const std::type_info* family = nullptr;
  };
  std::vector<Made> made_;
  // By object index, the record's place in made_ plus one (0: none). Most objects are not records:
  // four bytes an object here beats a shared pointer for each.
  std::vector<std::uint32_t> madeAt_;
  std::vector<State> state_;
  std::vector<std::size_t> nextMember_;  // by layout
  std::vector<Kind> kinds_;              // by layout
  SerializationInfo info_;
  std::uint32_t infoLayout_ = UINT32_MAX;  // the layout whose member names info_ holds
  int depth_ = 0;
  std::size_t repeatBudget_;  // values left for copies of arrays copied before
};

}  // namespace

// Strings and vectors are copied and records are owned by the result, so the graph may be
// destroyed once this returns.
std::shared_ptr<SaveData> saveDataFromGraph(const Graph& graph, const SurrogateSelector& surrogates) {
  return RecordReader(graph, surrogates).read();
}
