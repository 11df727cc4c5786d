#include <array>
#include <optional>
#include <cstring>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/nrbf/byte_source.h"
#include "engine/nrbf/format_error.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/record_type.h"
#include "game/persistence/save_codec.h"
#include "game/persistence/save_repairs.h"
#include "game/persistence/save_schema.h"

using namespace engine::nrbf;
using namespace save_schema;

namespace {

constexpr int maxDepth = 64;  // as the graph reader counts it: records, lists and arrays

// Met by the stream reader at anything but the shapes BinaryFormatter gives our records, and at anything
// wrong (its bytes too end in a FormatError): the graph reader then reads the file, and says precisely
// what is wrong with it.
[[noreturn]] void unusual() { throw FormatError("save stream: not as the writer writes it"); }

template <class Element>
using HeldAs = std::conditional_t<std::is_same_v<Element, int>, int, std::shared_ptr<Element>>;

// Reads a save file straight into records, walking the schema of each class record as it comes.
//
// BinaryFormatter writes an object after the first reference to it (strings and structs in place), so
// a reference mostly names an object still to come: it leaves a waiter, the place the object goes to,
// and the object fills its waiters when it comes. A record is made as its class record begins; its
// members' references leave waiters inside it. References to records met before copy them.
//
// The reader owns every record it makes until the read ends, so no waiter outlives its place, and it
// checks an object against all its waiters before it writes through any of them.
class StreamReader {
 public:
  StreamReader(std::string_view in, const SerializationSurrogate<Vec3>& vec3)
      : in_(in, "save stream: "), vec3Surrogate_(vec3), denseLimit_(in.size() + 1), elementBudget_(2 * in.size() + 65536) {
    positive_.reserve(in.size() / 24);
    forEachType<RecordClasses>([&]<class Record>(std::type_identity<Record>) {
      expected_[slot<Record>] = layoutOf<Record>(0);
    });
  }
  // A refused file may hold records that hold each other: cut every reference the records hold.
  ~StreamReader() {
    Letgo letgo;
    for (const Made& m : made_) {
      forEachType<RecordClasses>([&]<class Record>(std::type_identity<Record>) {
        if (m.kind == slot<Record>) Schema<Record>::members(letgo, *std::static_pointer_cast<Record>(m.record));
      });
    }
  }

  std::shared_ptr<SaveData> read() {
    std::int32_t rootId = readHeader(in_);
    refer(rootId, {&root_, slot<SaveData>});
    for (;;) {
      RecordType type = in_.record();
      if (type == RecordType::MessageEnd) break;
      if (type == RecordType::BinaryLibrary) library();
      else if (isArray(type)) array(type);
      else classRecord(type);
    }
    if (in_.remaining() != 0 || waiting_ != 0 || !root_) unusual();
    Checker{}.record(root_, 0);
    made_.clear();  // no cycle: the records are the caller's as they are
    return root_;
  }

  SaveRepairs repairs;

  // ---- Members of the record being read, in the order of its schema.

  void operator()(std::string& s, std::string_view, wire::Text) {
    switch (valueRecord()) {
      case RecordType::ObjectNull: return;
      case RecordType::BinaryObjectString: {
        Entry& e = fresh(in_.i32());
        e = Entry(State::String, 0, false, std::uint64_t{in_.position()});
        s = in_.text();
        return;
      }
      case RecordType::MemberReference: {
        Entry* e = find(in_.i32());
        if (!e || e->state() != State::String) unusual();
        std::size_t at = in_.position();
        in_.seek(e->payload());
        s = in_.text();
        in_.seek(at);
        return;
      }
      default: unusual();
    }
  }
  void operator()(int& v, std::string_view, wire::Int32) { v = in_.raw<std::int32_t>(); }
  void operator()(bool& v, std::string_view, wire::Boolean) {
    std::uint8_t b = in_.u8();
    if (b > 1) unusual();
    v = b == 1;
  }
  void operator()(float& v, std::string_view, wire::Single) { v = in_.raw<float>(); }
  void operator()(float& v, std::string_view name, wire::Hour) { repairs.hour(v, in_.raw<float>(), owner_, name); }
  void operator()(Vec3& v, std::string_view name, wire::Place) { repairs.place(v, vec3(), owner_, name); }
  void operator()(Vec3& v, std::string_view name, wire::Angles) { repairs.angles(v, vec3(), owner_, name); }
  template <class Record, class Held>
  void operator()(std::shared_ptr<Held>& record, std::string_view, wire::Reference<Record>) {
    RecordType type = valueRecord();
    if (type == RecordType::ObjectNull) return;
    if (type != RecordType::MemberReference) unusual();
    refer(in_.i32(), {&record, slot<Held>});
  }
  // A null list stays null, even where the constructor makes an empty one.
  template <class Element, class Held>
  void operator()(std::optional<std::vector<Held>>& values, std::string_view, wire::List<Element>) {
    values.reset();
    referContainer(&values, listWaiter + index<Element>);
  }
  template <class Record>
  void operator()(std::optional<ItemList>& items, std::string_view, wire::Array<Record>) {
    items.reset();
    referContainer(&items, arrayWaiter + index<Record>);
  }

 private:
  template <class Record>
  static constexpr std::uint8_t slot = static_cast<std::uint8_t>(indexIn<Record, RecordClasses>);
  template <class Element>
  static constexpr std::uint8_t index = static_cast<std::uint8_t>(indexIn<Element, ListElements>);
  static constexpr std::uint8_t records = std::tuple_size_v<RecordClasses>;
  // Waiter kinds beside a record's class slot (a shared_ptr of that class waits): a list member, an
  // array member, a list's items, each plus the index of its element type.
  static constexpr std::uint8_t listWaiter = 16, arrayWaiter = 32, itemsWaiter = 48;
  static constexpr std::uint8_t vec3Kind = records, listKind = records + 1;  // + element index

  struct Waiter {
    void* slot;
    std::uint8_t kind;
  };
  enum class State : std::uint8_t { Empty, Waiting, String, Record, Done };
  // An id's entry in eight bytes (a file holds millions): the state, a kind and a flag in the top bits,
  // and below them (user-space addresses fit in 48 bits) a place or an offset into the file.
  //   Waiting: the first waiter's kind and slot; `more` when more_ holds further waiters
  //   String:  where its text starts
  //   Record:  its class, and its place in made_
  class Entry {
   public:
    Entry() = default;
    Entry(State state, std::uint8_t kind, bool more, std::uint64_t payload)
        : bits_(static_cast<std::uint64_t>(state) << 61 | static_cast<std::uint64_t>(kind) << 54 |
                static_cast<std::uint64_t>(more) << 53 | payload) {
      if (payload > payloadMask) unusual();
    }
    Entry(State state, std::uint8_t kind, bool more, void* slot)
        : Entry(state, kind, more, reinterpret_cast<std::uintptr_t>(slot)) {}
    State state() const { return static_cast<State>(bits_ >> 61); }
    std::uint8_t kind() const { return static_cast<std::uint8_t>(bits_ >> 54 & 0x7F); }
    bool more() const { return bits_ >> 53 & 1; }
    std::uint64_t payload() const { return bits_ & payloadMask; }
    void* slot() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(payload())); }

   private:
    static constexpr std::uint64_t payloadMask = (std::uint64_t{1} << 48) - 1;
    std::uint64_t bits_ = 0;
  };

  // ---- Ids.

  Entry* find(std::int32_t id) {
    std::uint64_t key = id >= 0 ? static_cast<std::uint64_t>(id) : static_cast<std::uint64_t>(-static_cast<std::int64_t>(id));
    if (key >= denseLimit_) {
      auto it = sparse_.find(id);
      return it == sparse_.end() ? nullptr : &it->second;
    }
    std::vector<Entry>& table = id >= 0 ? positive_ : negative_;
    return key < table.size() ? &table[key] : nullptr;
  }
  Entry& entry(std::int32_t id) {
    std::uint64_t key = id >= 0 ? static_cast<std::uint64_t>(id) : static_cast<std::uint64_t>(-static_cast<std::int64_t>(id));
    if (key >= denseLimit_) return sparse_[id];
    std::vector<Entry>& table = id >= 0 ? positive_ : negative_;
    // Up to the room reserved first, then half as large again each time.
    if (key >= table.size()) {
      table.resize(std::max<std::uint64_t>(key + 1, std::max(table.capacity(), table.size() + table.size() / 2)));
    }
    return table[key];
  }
  // The entry of a string no reference named before.
  Entry& fresh(std::int32_t id) {
    Entry& e = entry(id);
    if (e.state() != State::Empty) unusual();
    ++objects_;
    return e;
  }
  // Structs are never referenced, so of theirs only the ids are kept, a bit each, to refuse a repeated one.
  void freshStruct(std::int32_t id) {
    std::uint64_t key = id >= 0 ? static_cast<std::uint64_t>(id) : static_cast<std::uint64_t>(-static_cast<std::int64_t>(id));
    if (id >= 0 || key >= denseLimit_ || find(id)) unusual();
    if (key >= structIds_.size()) structIds_.resize(std::max<std::uint64_t>(key + 1, 2 * structIds_.size()));
    if (structIds_[key]) unusual();
    structIds_[key] = true;
    ++objects_;
  }

  // A reference: the waiter waits for the object, or takes it when it is a record met before.
  void refer(std::int32_t id, Waiter w) {
    Entry& e = entry(id);
    if (e.state() == State::Empty) {
      e = Entry(State::Waiting, w.kind, false, w.slot);
      ++waiting_;
    } else if (e.state() == State::Waiting) {
      e = Entry(State::Waiting, e.kind(), true, e.slot());
      more_.emplace(id, w);
    } else if (e.state() == State::Record && w.kind < records) {
      giveAgain(e, w);
    } else {
      unusual();
    }
  }

  void referContainer(void* slot, std::uint8_t kind) {
    RecordType type = valueRecord();
    if (type == RecordType::ObjectNull) return;
    if (type != RecordType::MemberReference) unusual();
    std::int32_t id = in_.i32();
    State state = entry(id).state();
    if (state != State::Empty && state != State::Waiting) unusual();  // lists and arrays come once
    refer(id, {slot, kind});
  }

  // The waiters of an object that has come; its entry is left for the caller to set.
  std::vector<Waiter>& waitersOf(std::int32_t id, Entry& e) {
    waiters_.clear();
    if (e.state() != State::Waiting) unusual();  // an object before any reference, or a repeated id
    --waiting_;
    ++objects_;
    waiters_.push_back({e.slot(), e.kind()});
    if (e.more()) {
      auto [begin, end] = more_.equal_range(id);
      for (auto it = begin; it != end; ++it) waiters_.push_back(it->second);
      more_.erase(begin, end);
    }
    return waiters_;
  }

  // A record met before, for one more waiter: one object of the file is one record.
  void giveAgain(const Entry& e, Waiter w) {
    forEachType<RecordClasses>([&]<class Had>(std::type_identity<Had>) {
      if (e.kind() != slot<Had>) return;
      auto had = std::static_pointer_cast<Had>(made_[e.payload()].record);
      takes<Had>(w);
      forEachType<RecordClasses>([&]<class Held>(std::type_identity<Held>) {
        if constexpr (std::is_base_of_v<Held, Had>) {
          if (w.kind == slot<Held>) *static_cast<std::shared_ptr<Held>*>(w.slot) = had;
        }
      });
    });
  }

  // Refuses a waiter that cannot hold a record of class Record, or whose place is taken.
  template <class Record>
  static void takes(const Waiter& w) {
    bool fits = false;
    forEachType<RecordClasses>([&]<class Held>(std::type_identity<Held>) {
      if constexpr (std::is_base_of_v<Held, Record>) {
        if (w.kind == slot<Held>) fits = !*static_cast<const std::shared_ptr<Held>*>(w.slot);
      }
    });
    if (!fits) unusual();
  }

  // ---- Class records.

  struct Layout {
    std::int32_t id;
    std::uint8_t kind;  // a record class's slot, vec3Kind, or listKind + element index
  };

  void classRecord(RecordType type) {
    std::int32_t id = in_.i32();
    const Layout layout = type == RecordType::ClassWithId ? knownLayout(in_.i32()) : newLayout(type, id);
    if (layout.kind < records) {
      forEachType<RecordClasses>([&]<class Record>(std::type_identity<Record>) {
        if (layout.kind == slot<Record>) record<Record>(id);
      });
    } else if (layout.kind >= listKind) {
      forEachType<ListElements>([&]<class Element>(std::type_identity<Element>) {
        if (layout.kind == listKind + index<Element>) list<Element>(id);
      });
    } else {
      unusual();  // a Vec3 by reference
    }
  }

  const Layout& knownLayout(std::int32_t metadataId) {
    for (const Layout& l : layouts_) {
      if (l.id == metadataId) return l;
    }
    unusual();
  }

  // Metadata is accepted only as our writer (and BinaryFormatter) writes it for a class of the schema.
  const Layout& newLayout(RecordType type, std::int32_t id) {
    bool system = type == RecordType::SystemClassWithMembersAndTypes;
    if (!system && type != RecordType::ClassWithMembersAndTypes) unusual();
    std::string_view name = in_.text();
    std::uint8_t kind = UINT8_MAX;
    save_schema::Layout expected;
    forEachType<RecordClasses>([&]<class Record>(std::type_identity<Record>) {
      if (name == Schema<Record>::name) kind = slot<Record>;
    });
    MemberType i32Type = MemberType::ofPrimitive(PrimitiveType::Int32);
    if (kind < records) {
      expected = expected_[kind];
    } else if (name == "Vec3") {
      kind = vec3Kind;
      expected.names = {"x", "y", "z"};
      expected.types.assign(3, MemberType::ofPrimitive(PrimitiveType::Single));
    } else {
      forEachType<ListElements>([&]<class Element>(std::type_identity<Element>) {
        if (name == listName<Element>()) {
          kind = listKind + index<Element>;
          expected.names = {"_items", "_size", "_version"};
          expected.types = {arrayType<Element>(0), i32Type, i32Type};
        }
      });
    }
    if (kind == UINT8_MAX || system != (kind >= listKind)) unusual();
    if (static_cast<std::size_t>(in_.count()) != expected.names.size()) unusual();
    for (const std::string& member : expected.names) {
      if (in_.text() != member) unusual();
    }
    for (const MemberType& t : expected.types) {
      if (in_.u8() != static_cast<std::uint8_t>(t.binaryType)) unusual();
    }
    for (const MemberType& t : expected.types) {
      switch (t.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
          if (in_.u8() != static_cast<std::uint8_t>(t.primitive)) unusual();
          break;
        case BinaryType::SystemClass:
          if (in_.text() != t.className) unusual();
          break;
        case BinaryType::Class:
          if (!sameKind(in_.text(), t.className)) unusual();
          ourLibrary(in_.i32());
          break;
        default: break;
      }
    }
    if (!system) ourLibrary(in_.i32());
    layouts_.push_back({id, kind});
    return layouts_.back();
  }

  // BinaryFormatter names a record member's type after the class of the first value it wrote there, so
  // any record class stands for another (each object's own class record says what it is).
  static bool sameKind(std::string_view got, std::string_view expected) {
    if (got == expected) return true;
    bool array = expected.ends_with("[]");
    if (array != got.ends_with("[]")) return false;
    if (array) got.remove_suffix(2);
    bool record = false;
    forEachType<RecordClasses>([&]<class Record>(std::type_identity<Record>) { record |= got == Schema<Record>::name; });
    return record && expected != "Vec3";
  }

  template <class Record>
  void record(std::int32_t id) {
    Entry& e = entry(id);
    std::vector<Waiter>& waiters = waitersOf(id, e);
    for (const Waiter& w : waiters) takes<Record>(w);
    auto made = std::make_shared<Record>();
    for (const Waiter& w : waiters) {
      forEachType<RecordClasses>([&]<class Held>(std::type_identity<Held>) {
        if constexpr (std::is_base_of_v<Held, Record>) {
          if (w.kind == slot<Held>) *static_cast<std::shared_ptr<Held>*>(w.slot) = made;
        }
      });
    }
    // Where later references find it.
    e = Entry(State::Record, slot<Record>, false, std::uint64_t{made_.size()});
    made_.push_back({made, slot<Record>});
    std::string_view outer = std::exchange(owner_, Schema<Record>::name);
    Schema<Record>::members(*this, *made);
    owner_ = outer;
  }

  template <class Element>
  void list(std::int32_t id) {
    Entry& e = entry(id);
    std::vector<Waiter>& waiters = waitersOf(id, e);
    e = Entry(State::Done, 0, false, std::uint64_t{0});
    if (valueRecord() != RecordType::MemberReference) unusual();
    std::int32_t items = in_.i32();
    std::int32_t size = in_.i32();
    in_.i32();  // _version
    if (size < 0) unusual();
    std::vector<Waiter> lists = std::move(waiters);
    for (const Waiter& w : lists) {
      if (w.kind != listWaiter + index<Element>) unusual();
      if (static_cast<std::optional<std::vector<HeldAs<Element>>>*>(w.slot)->has_value()) unusual();
      if (static_cast<std::uint64_t>(size) > elementBudget_) unusual();
      elementBudget_ -= static_cast<std::uint64_t>(size);
    }
    for (const Waiter& w : lists) {
      // Sized now, so that its items array finds the size in it.
      auto& values = *static_cast<std::optional<std::vector<HeldAs<Element>>>*>(w.slot);
      values.emplace(static_cast<std::size_t>(size));
      refer(items, {&*values, static_cast<std::uint8_t>(itemsWaiter + index<Element>)});
    }
    waiters_ = std::move(lists);
  }

  // A Vec3 in place, made by its surrogate from its members.
  Vec3 vec3() {
    RecordType type = valueRecord();
    if (type != RecordType::ClassWithId && type != RecordType::ClassWithMembersAndTypes) unusual();
    std::int32_t id = in_.i32();
    const Layout layout = type == RecordType::ClassWithId ? knownLayout(in_.i32()) : newLayout(type, id);
    if (layout.kind != vec3Kind) unusual();
    freshStruct(id);
    if (info_.entries().empty()) {
      for (std::string_view name : {"x", "y", "z"}) info_.addValue(name, 0.0f);
    }
    for (std::size_t i = 0; i < 3; ++i) info_.setValue(i, in_.raw<float>());
    return vec3Surrogate_.setObjectData(info_);
  }

  // ---- Arrays: the items of lists and the array members.

  static bool isArray(RecordType type) {
    return type == RecordType::ArraySinglePrimitive || type == RecordType::BinaryArray ||
           type == RecordType::ArraySingleObject;
  }

  void array(RecordType type) {
    std::int32_t id = in_.i32();
    std::uint8_t element = UINT8_MAX;  // index in ListElements; ArraySingleObject: told by its waiters
    std::int32_t length;
    if (type == RecordType::BinaryArray) {
      if (in_.u8() != static_cast<std::uint8_t>(ArrayShape::Single) || in_.i32() != 1) unusual();
      length = in_.count();
      if (in_.u8() != static_cast<std::uint8_t>(BinaryType::Class)) unusual();
      std::string_view name = in_.text();
      ourLibrary(in_.i32());
      forEachType<ListElements>([&]<class Element>(std::type_identity<Element>) {
        if constexpr (!std::is_same_v<Element, int>) {
          if (name == Schema<Element>::name) element = index<Element>;
        }
      });
      if (element == UINT8_MAX) unusual();
    } else {
      length = in_.count();
      if (type == RecordType::ArraySinglePrimitive) {
        if (in_.u8() != static_cast<std::uint8_t>(PrimitiveType::Int32)) unusual();
        element = index<int>;
      }
    }
    Entry& e = entry(id);
    const std::vector<Waiter>& waiters = waitersOf(id, e);  // elements() takes no others meanwhile
    e = Entry(State::Done, 0, false, std::uint64_t{0});
    if (element == UINT8_MAX) element = waiters.front().kind % 16;
    forEachType<ListElements>([&]<class Element>(std::type_identity<Element>) {
      if (element == index<Element>) elements<Element>(static_cast<std::uint32_t>(length), waiters);
    });
  }

  // The vector each waiter fills: an array member's whole, a list's first `size` elements. Arrays may
  // not hold more elements in all than the graph reader allows; a second waiter takes a copy, and the
  // copies may not add up to more values than there were objects before, or a small file could cost
  // quadratic time. (The graph reader counts all objects: this reader is never the more lenient.)
  template <class Element>
  void elements(std::uint32_t length, const std::vector<Waiter>& waiters) {
    if constexpr (std::is_same_v<Element, int>) {
      if (length > in_.remaining() / 4) unusual();
    }
    if (length > elementBudget_) unusual();
    elementBudget_ -= length;
    using Values = std::vector<HeldAs<Element>>;
    bool first = true;
    for (const Waiter& w : waiters) {
      std::uint32_t n;
      if (w.kind == arrayWaiter + index<Element>) {
        if (static_cast<std::optional<Values>*>(w.slot)->has_value()) unusual();
        n = length;
      } else if (w.kind == itemsWaiter + index<Element>) {
        n = static_cast<std::uint32_t>(static_cast<Values*>(w.slot)->size());
        if (n > length) unusual();
      } else {
        unusual();
      }
      if (!std::exchange(first, false)) {
        if (copies_ + n > objects_) unusual();
        copies_ += n;
      }
    }
    fills_.clear();
    for (const Waiter& w : waiters) {
      if (w.kind == arrayWaiter + index<Element>) fills_.push_back(&static_cast<std::optional<Values>*>(w.slot)->emplace(length));
      else fills_.push_back(w.slot);
    }
    if constexpr (std::is_same_v<Element, int>) {
      std::string_view ints = in_.bytes(std::size_t{length} * 4);
      for (void* fill : fills_) {
        auto* values = static_cast<Values*>(fill);
        if (!values->empty()) std::memcpy(values->data(), ints.data(), values->size() * sizeof(int));
      }
    } else {
      for (std::uint32_t i = 0; i < length;) {
        switch (valueRecord()) {
          case RecordType::ObjectNull: ++i; break;
          case RecordType::ObjectNullMultiple256: i += nullRun(in_.u8(), length - i); break;
          case RecordType::ObjectNullMultiple: i += nullRun(in_.count(), length - i); break;
          case RecordType::MemberReference: {
            std::int32_t id = in_.i32();
            for (void* fill : fills_) {
              auto* values = static_cast<Values*>(fill);
              if (i < values->size()) refer(id, {&(*values)[i], slot<Element>});
            }
            ++i;
            break;
          }
          default: unusual();
        }
      }
    }
  }

  static std::uint32_t nullRun(std::uint64_t n, std::uint32_t left) {
    if (n == 0 || n > left) unusual();
    return static_cast<std::uint32_t>(n);
  }

  // ---- Libraries: ours is the only one the records may name.

  void library() {
    std::int32_t id = in_.i32();
    std::string_view name = in_.text();
    if (library_ || name != saveLibraryName) unusual();
    library_ = id;
  }
  void ourLibrary(std::int32_t id) {
    if (!library_ || *library_ != id) unusual();
  }

  // ---- After reading: no record may hold itself, and none lies deeper than the graph reader allows.

  class Checker {
   public:
    template <class Held>
    void record(const std::shared_ptr<Held>& r, int depth) {
      if (!r) return;
      bool shared = r.use_count() > 1;
      if (shared) {
        auto [it, first] = seen_.emplace(r.get(), true);
        if (!first) {
          if (it->second) unusual();  // on the way down: a cycle
          return;
        }
      }
      if (depth + 1 > maxDepth) unusual();
      const std::type_info& type = typeid(*r);
      forEachType<typename Family<FamilyBase<Held>>::classes>([&]<class Record>(std::type_identity<Record>) {
        if constexpr (std::is_base_of_v<Held, Record>) {
          if (type != typeid(Record)) return;
          Walk walk{*this, depth + 1};
          Schema<Record>::members(walk, static_cast<const Record&>(*r));
        }
      });
      if (shared) seen_[r.get()] = false;
    }

   private:
    struct Walk {
      Checker& checker;
      int depth;
      void operator()(const auto&, std::string_view, auto) {}
      template <class Record, class Held>
      void operator()(const std::shared_ptr<Held>& r, std::string_view, wire::Reference<Record>) {
        checker.record(r, depth);
      }
      template <class Element, class Held>
      void operator()(const std::optional<std::vector<Held>>& values, std::string_view, wire::List<Element>) {
        if (values) elements<Element>(*values, depth + 2);
      }
      template <class Record>
      void operator()(const std::optional<ItemList>& items, std::string_view, wire::Array<Record>) {
        if (items) elements<Record>(*items, depth + 1);
      }
      template <class Element, class Held>
      void elements(const std::vector<Held>& values, int inner) {
        if (inner > maxDepth) unusual();
        if constexpr (!std::is_same_v<Element, int>) {
          for (const Held& v : values) checker.record(v, inner);
        }
      }
    };

    std::unordered_map<const void*, bool> seen_;  // shared records: true while below them
  };

  // Lets go of the records and containers a record holds.
  struct Letgo {
    void operator()(auto&, std::string_view, auto) const {}
    template <class Record, class Held>
    void operator()(std::shared_ptr<Held>& r, std::string_view, wire::Reference<Record>) const { r.reset(); }
    template <class Values, class Element>
    void operator()(std::optional<Values>& values, std::string_view, wire::List<Element>) const { values.reset(); }
    template <class Record>
    void operator()(std::optional<ItemList>& items, std::string_view, wire::Array<Record>) const { items.reset(); }
  };

  // ---- Bytes.

  // The record type of a member or element, past any library declared before it.
  RecordType valueRecord() {
    for (;;) {
      RecordType type = in_.record();
      if (type != RecordType::BinaryLibrary) return type;
      library();
    }
  }


  ByteSource in_;
  const SerializationSurrogate<Vec3>& vec3Surrogate_;
  SerializationInfo info_;
  std::shared_ptr<SaveData> root_;
  std::string_view owner_;  // the class of the record being read
  std::array<save_schema::Layout, records> expected_;
  std::vector<Layout> layouts_;
  std::optional<std::int32_t> library_;
  std::uint64_t denseLimit_;
  std::vector<Entry> positive_, negative_;
  std::vector<bool> structIds_;  // by minus the id
  std::unordered_map<std::int32_t, Entry> sparse_;
  std::unordered_multimap<std::int32_t, Waiter> more_;  // waiters beyond an entry's first
  std::vector<Waiter> waiters_;  // of the object that came last
  // Every record made, held until the read ends.
  struct Made {
    std::shared_ptr<void> record;
    std::uint8_t kind;
  };
  std::vector<Made> made_;
  std::vector<void*> fills_;     // the vectors an array fills
  std::size_t waiting_ = 0;  // entries with waiters
  std::uint64_t elementBudget_;  // as the graph reader's
  std::size_t objects_ = 0;       // objects read so far
  std::size_t copies_ = 0;        // values copied for waiters beyond an array's first
};

}  // namespace

std::shared_ptr<SaveData> decodeSave(std::string_view bytes, const SurrogateSelector& surrogates,
                                     std::vector<std::string>* repairs) {
  const auto* vec3 = surrogates.getSurrogate<Vec3>();
  if (!vec3) throw std::logic_error("the formatter has no Vec3 surrogate");
  checkHeader(bytes);
  try {
    StreamReader reader(bytes, *vec3);
    std::shared_ptr<SaveData> save = reader.read();
    reportRepairs(*save, reader.repairs.lines, repairs);
    return save;
  } catch (const FormatError&) {
    return saveDataFromGraph(readGraph(bytes), surrogates, repairs);
  }
}
