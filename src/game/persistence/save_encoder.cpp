#include <array>
#include <cstring>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>

#include "engine/nrbf/byte_sink.h"
#include "engine/nrbf/record_type.h"
#include "engine/nrbf/writer.h"
#include "game/persistence/save_codec.h"
#include "game/persistence/save_schema.h"

using namespace engine::nrbf;
using namespace save_schema;

namespace {

// The class record metadata of one layout, encoded once and copied for its first object.
struct Metadata {
  std::string bytes;           // from the class name to the library id, after the record type and id
  bool system = false;         // a system class (no library)
  std::int32_t writtenAs = 0;  // id of the object that carried it; 0 while unwritten
};

// The bytes of a save file, written straight from the records as BinaryFormatter writes them.
//
// BinaryFormatter writes objects breadth first from the root (strings and structs in place at their
// reference, every other object once, referenced by id), but numbers them as this writer always has:
// depth first, a record before its members' objects. So a first pass walks the records depth first and
// notes every object written by reference, with its id, in a plan; the second writes them breadth first,
// finding each member's object at a cursor in the plan (the objects of a record's members follow it in
// depth-first order) and each inline object's id by counting on from the record's.
class SaveWriter : ByteSink {
 public:
  explicit SaveWriter(const SurrogateSelector& surrogates) : vec3Surrogate_(surrogates.getSurrogate<Vec3>()) {
    if (!vec3Surrogate_) throw std::logic_error("the formatter has no Vec3 surrogate");
    defineMetadata();
  }

  std::string write(const SaveData& save) {
    plan_.reserve(planEstimate(save));
    Planner planner{*this};
    planner.record(&save, slotOf<SaveData>);
    reserveBytes(bytesEstimate_ + 4096);
    state_.assign(plan_.size(), false);
    writeHeader(*this, 1);  // the root's id
    queue_.reserve(plan_.size());
    enqueue(0);
    for (std::size_t next = 0; next < queue_.size(); ++next) object(queue_[next]);
    record(RecordType::MessageEnd);
    return takeBytes();
  }

 private:
  template <class Record>
  static constexpr std::uint8_t slotOf = static_cast<std::uint8_t>(indexIn<Record, RecordClasses>);
  static constexpr std::uint8_t records = std::tuple_size_v<RecordClasses>;
  static constexpr std::uint8_t lists = std::tuple_size_v<ListElements>;
  static constexpr std::int32_t libraryId = 2;  // numbered right after the root

  // What the plan holds of an object written by reference: a record (kind: its class's index in
  // RecordClasses), a list (records + index of its element type) or an array (records + lists + index).
  struct Entry {
    const void* what;          // the record, or the vector a list or array holds
    std::uint32_t subtreeEnd;  // one past the last entry of the objects below it
    std::int32_t id;
    std::int32_t idEnd;        // the next id after its own and those of everything below it
    std::uint8_t kind;
  };
  template <class Element>
  static constexpr std::uint8_t listKind = records + static_cast<std::uint8_t>(indexIn<Element, ListElements>);
  template <class Element>
  static constexpr std::uint8_t arrayKind = records + lists + static_cast<std::uint8_t>(indexIn<Element, ListElements>);

  static std::size_t planEstimate(const SaveData& save) {
    auto n = [](const auto& list) -> std::size_t { return list ? list->size() : 0; };
    return 64 + 5 * n(save.builtStructures) + n(save.allVehicles) + n(save.allVehicleSpawns) +
           2 * (n(save.inventoryItems) + n(save.hotbarItems) + n(save.equipment));
  }

  // ---- Depth first: ids, the plan and a close estimate of the size.

  struct Planner {
    SaveWriter& w;

    template <class Record>
    void record(const Record* r, std::uint8_t kind) {
      std::uint32_t at = w.open(r, kind);
      if (kind == slotOf<SaveData>) w.nextId_++;  // the library's
      w.bytesEstimate_ += 9;
      Schema<Record>::members(*this, *r);
      w.close(at);
    }

    void operator()(const std::string& s, std::string_view, wire::Text) {
      w.bytesEstimate_ += 1;
      if (!s.empty()) {
        w.nextId_++;
        w.bytesEstimate_ += 5 + s.size() + s.size() / 128;
      }
    }
    void operator()(int, std::string_view, auto) { w.bytesEstimate_ += 4; }
    void operator()(bool, std::string_view, auto) { w.bytesEstimate_ += 1; }
    void operator()(float, std::string_view, auto) { w.bytesEstimate_ += 4; }
    void operator()(const Vec3&, std::string_view, auto) {
      w.nextId_++;
      w.bytesEstimate_ += 9 + 12;
    }
    template <class Record, class Held>
    void operator()(const std::shared_ptr<Held>& r, std::string_view, wire::Reference<Record>) {
      reference(r);
    }
    template <class Element, class Held>
    void operator()(const std::optional<std::vector<Held>>& values, std::string_view, wire::List<Element>) {
      w.bytesEstimate_ += 5;
      if (!values) return;
      std::uint32_t at = w.open(&*values, listKind<Element>);
      w.bytesEstimate_ += 9 + 13;
      array<Element>(*values);
      w.close(at);
    }
    template <class Record>
    void operator()(const std::optional<ItemList>& items, std::string_view, wire::Array<Record>) {
      w.bytesEstimate_ += 5;
      if (items) array<Record>(*items);
    }

    template <class Held>
    void reference(const std::shared_ptr<Held>& r) {
      w.bytesEstimate_ += 5;
      if (!r || (r.use_count() > 1 && w.shared_.count(r.get()))) return;
      if (r.use_count() > 1) w.shared_.emplace(r.get(), static_cast<std::uint32_t>(w.plan_.size()));
      const std::type_info& type = typeid(*r);
      bool made = false;
      forEachType<typename Family<FamilyBase<Held>>::classes>([&]<class Record>(std::type_identity<Record>) {
        if constexpr (std::is_base_of_v<Held, Record>) {
          if (type != typeid(Record)) return;
          made = true;
          record(static_cast<const Record*>(r.get()), slotOf<Record>);
        }
      });
      if (!made) throw std::logic_error("a record of a class the save file has no layout for");
    }

    template <class Element, class Held>
    void array(const std::vector<Held>& values) {
      std::uint32_t at = w.open(&values, arrayKind<Element>);
      if constexpr (std::is_same_v<Element, int>) {
        w.bytesEstimate_ += 10 + 4 * values.size();
      } else {
        w.bytesEstimate_ += 20 + Schema<Element>::name.size();
        for (const Held& v : values) reference(v);
      }
      w.close(at);
    }
  };

  std::uint32_t open(const void* what, std::uint8_t kind) {
    plan_.push_back({what, 0, nextId_++, 0, kind});
    return static_cast<std::uint32_t>(plan_.size() - 1);
  }
  void close(std::uint32_t at) {
    plan_[at].subtreeEnd = static_cast<std::uint32_t>(plan_.size());
    plan_[at].idEnd = nextId_;
  }

  // ---- Breadth first: the bytes.

  void enqueue(std::uint32_t entry) {
    state_[entry] = true;
    queue_.push_back(entry);
  }

  void object(std::uint32_t entry) {
    const Entry& e = plan_[entry];
    if (e.kind < records) {
      forEachType<RecordClasses>([&]<class Record>(std::type_identity<Record>) {
        if (e.kind == slotOf<Record>) recordObject(entry, *static_cast<const Record*>(e.what));
      });
    } else if (e.kind < records + lists) {
      forEachType<ListElements>([&]<class Element>(std::type_identity<Element>) {
        if (e.kind == listKind<Element>) listObject<Element>(entry);
      });
    } else {
      forEachType<ListElements>([&]<class Element>(std::type_identity<Element>) {
        using Held = std::conditional_t<std::is_same_v<Element, int>, int, std::shared_ptr<Element>>;
        if (e.kind == arrayKind<Element>) arrayObject<Element>(entry, *static_cast<const std::vector<Held>*>(e.what));
      });
    }
  }

  // Writes the members of a record, an object of the plan; `cursor` and `nextId` walk along.
  struct Emitter {
    SaveWriter& w;
    std::uint32_t cursor;
    std::int32_t nextId;

    void operator()(const std::string& s, std::string_view, wire::Text) {
      if (s.empty()) return w.record(RecordType::ObjectNull);
      w.record(RecordType::BinaryObjectString);
      w.i32(nextId++);
      w.string(s);
    }
    void operator()(int v, std::string_view, auto) { w.raw(std::int32_t{v}); }
    void operator()(bool v, std::string_view, auto) { w.u8(v ? 1 : 0); }
    void operator()(float v, std::string_view, auto) { w.raw(v); }
    void operator()(const Vec3& v, std::string_view, auto) { w.vec3(v, -(nextId++)); }
    template <class Record, class Held>
    void operator()(const std::shared_ptr<Held>& r, std::string_view, wire::Reference<Record>) {
      reference(r.get());
    }
    template <class Element, class Held>
    void operator()(const std::optional<std::vector<Held>>& values, std::string_view, wire::List<Element>) {
      reference(values ? &*values : nullptr);
    }
    template <class Record>
    void operator()(const std::optional<ItemList>& items, std::string_view, wire::Array<Record>) {
      reference(items ? &*items : nullptr);
    }

    // A reference to a record, list or array: its object is the next one of the plan when this is the
    // reference it was planned at, else a shared record planned elsewhere.
    void reference(const void* what) {
      if (!what) return w.record(RecordType::ObjectNull);
      std::uint32_t entry;
      if (cursor < w.plan_.size() && w.plan_[cursor].what == what) {
        entry = cursor;
        nextId = w.plan_[cursor].idEnd;
        cursor = w.plan_[cursor].subtreeEnd;
      } else {
        entry = w.shared_.at(what);
      }
      if (!w.state_[entry]) w.enqueue(entry);
      w.record(RecordType::MemberReference);
      w.i32(w.plan_[entry].id);
    }
  };

  template <class Record>
  void recordObject(std::uint32_t entry, const Record& r) {
    const Entry& e = plan_[entry];
    classHeader(metadata_[slotOf<Record>], e.id);
    Emitter emit{*this, entry + 1, e.id + 1 + (e.kind == slotOf<SaveData> ? 1 : 0)};
    Schema<Record>::members(emit, r);
  }

  template <class Element>
  void listObject(std::uint32_t entry) {
    const Entry& e = plan_[entry];
    classHeader(metadata_[records + indexIn<Element, ListElements>], e.id);
    // The items array is the list's one object, planned right after it.
    if (!state_[entry + 1]) enqueue(entry + 1);
    record(RecordType::MemberReference);
    i32(plan_[entry + 1].id);
    std::size_t size;
    if constexpr (std::is_same_v<Element, int>) size = static_cast<const std::vector<int>*>(e.what)->size();
    else size = static_cast<const std::vector<std::shared_ptr<Element>>*>(e.what)->size();
    i32(static_cast<std::int32_t>(size));
    i32(0);  // _version
  }

  template <class Element, class Held>
  void arrayObject(std::uint32_t entry, const std::vector<Held>& values) {
    const Entry& e = plan_[entry];
    auto length = static_cast<std::int32_t>(values.size());
    if constexpr (std::is_same_v<Element, int>) {
      record(RecordType::ArraySinglePrimitive);
      i32(e.id);
      i32(length);
      u8(static_cast<std::uint8_t>(PrimitiveType::Int32));
      char* at = space(values.size() * sizeof(std::int32_t));
      for (int v : values) {
        std::memcpy(at, &v, sizeof v);
        at += sizeof v;
      }
    } else {
      record(RecordType::BinaryArray);
      i32(e.id);
      u8(static_cast<std::uint8_t>(ArrayShape::Single));
      i32(1);
      i32(length);
      u8(static_cast<std::uint8_t>(BinaryType::Class));
      string(Schema<Element>::name);
      i32(libraryId);
      Emitter emit{*this, entry + 1, 0};
      // Runs of nulls shrink to one record, as BinaryFormatter writes them.
      for (std::size_t i = 0; i < values.size();) {
        if (values[i]) {
          emit.reference(values[i++].get());
          continue;
        }
        std::size_t run = 1;
        while (i + run < values.size() && !values[i + run]) ++run;
        nulls(run);
        i += run;
      }
    }
  }

  void vec3(const Vec3& v, std::int32_t id) {
    info_.clear();
    vec3Surrogate_->getObjectData(v, info_);
    if (!vec3Metadata_.writtenAs) {
      std::vector<std::string> names;
      std::vector<MemberType> types;
      for (const auto& e : info_.entries()) {
        names.emplace_back(e.name);
        types.push_back(MemberType::ofPrimitive(primitiveTypeOf(e.value)));
      }
      vec3Metadata_.bytes = metadataBytes("Vec3", names, types, false);
    }
    classHeader(vec3Metadata_, id);
    for (const auto& e : info_.entries()) {
      if (const float* f = std::get_if<float>(&e.value)) raw(*f);
      else throw std::logic_error("the Vec3 surrogate adds a member that is not a Single");
    }
  }

  // A class record's start: its metadata the first time, a reference to that later.
  void classHeader(Metadata& m, std::int32_t id) {
    if (m.writtenAs) {
      record(RecordType::ClassWithId);
      i32(id);
      i32(m.writtenAs);
      return;
    }
    if (!libraryWritten_) {
      libraryWritten_ = true;
      record(RecordType::BinaryLibrary);
      i32(libraryId);
      string(saveLibraryName);
    }
    record(m.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    i32(id);
    std::memcpy(space(m.bytes.size()), m.bytes.data(), m.bytes.size());
    m.writtenAs = id;
  }

  // ---- The metadata of every layout, from the schema.

  void defineMetadata() {
    forEachType<RecordClasses>([this]<class Record>(std::type_identity<Record>) {
      Layout layout = layoutOf<Record>(0);
      metadata_[slotOf<Record>].bytes = metadataBytes(Schema<Record>::name, layout.names, layout.types, false);
    });
    MemberType i32 = MemberType::ofPrimitive(PrimitiveType::Int32);
    forEachType<ListElements>([&]<class Element>(std::type_identity<Element>) {
      Metadata& m = metadata_[records + indexIn<Element, ListElements>];
      m.bytes = metadataBytes(listName<Element>(), {"_items", "_size", "_version"}, {arrayType<Element>(0), i32, i32}, true);
      m.system = true;
    });
  }

  // Name, member count, names, binary types, additional infos and (for a class of our library) the
  // library id, encoded by this writer into a string of their own.
  std::string metadataBytes(std::string_view name, const std::vector<std::string>& names,
                            const std::vector<MemberType>& types, bool system) {
    // Written into a sink of their own while the stream's waits.
    ByteSink& sink = *this;
    ByteSink stream = std::exchange(sink, ByteSink(256));
    string(name);
    i32(static_cast<std::int32_t>(names.size()));
    for (const std::string& n : names) string(n);
    writeMemberTypes(sink, types, [](std::int32_t) { return libraryId; });
    if (!system) i32(libraryId);
    return std::exchange(sink, std::move(stream)).takeBytes();
  }

  const SerializationSurrogate<Vec3>* vec3Surrogate_;
  SerializationInfo info_;
  std::vector<Entry> plan_;
  std::unordered_map<const void*, std::uint32_t> shared_;  // records held by several pointers: their entry
  std::int32_t nextId_ = 1;
  std::size_t bytesEstimate_ = 0;
  std::vector<bool> state_;  // by entry: queued
  std::vector<std::uint32_t> queue_;
  std::array<Metadata, records + lists> metadata_;
  Metadata vec3Metadata_;
  bool libraryWritten_ = false;
};

}  // namespace

std::string encodeSave(const SaveData& saveData, const SurrogateSelector& surrogates) {
  return SaveWriter(surrogates).write(saveData);
}
