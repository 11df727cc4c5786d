#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "engine/core/log.h"
#include "engine/nrbf/format_error.h"
#include "game/persistence/save_codec.h"
#include "game/persistence/save_repairs.h"
#include "game/persistence/save_schema.h"

using namespace engine::nrbf;
using namespace save_schema;

namespace {

// Deeper than any world record goes (items inside containers inside lists); bounds the recursion.
constexpr int maxDepth = 64;

[[noreturn]] void fail(const std::string& why) { throw FormatError("save: " + why); }

template <class Element>
struct HeldAs {
  using type = std::shared_ptr<Element>;
};
template <>
struct HeldAs<int> {
  using type = int;
};

// Walks the schema of each record over the graph's class objects, making the records.
class RecordReader {
 public:
  RecordReader(const Graph& graph, const SurrogateSelector& surrogates)
      : graph_(graph),
        vec3Surrogate_(surrogates.getSurrogate<Vec3>()),
        madeAt_(graph.objects.size(), 0),
        state_(graph.objects.size(), State::Unseen),
        nextMember_(graph.layouts.size(), 0),
        kinds_(graph.layouts.size(), unknown),
        repeatBudget_(graph.objects.size()) {
    if (!vec3Surrogate_) throw std::logic_error("the formatter has no Vec3 surrogate");
  }

  std::shared_ptr<SaveData> read() {
    const ClassObject& c = classObject(ObjectIndex{graph_.root}, "the root");
    if (kind(c) != slot<SaveData>) fail("the root is a " + std::string(className(c)) + ", not a SaveData");
    Visit visit(*this, graph_.root);
    auto save = std::make_shared<SaveData>();
    fill(c, *save);
    return save;
  }

  // Values no world can hold, each replaced by its record's default.
  SaveRepairs repairs;

  // One member of the record being filled, read from the class object that holds it.
  void operator()(std::string& s, std::string_view name, wire::Text) { s = string(*current_, name); }
  void operator()(int& v, std::string_view name, wire::Int32) { v = primitive<std::int32_t>(*current_, name); }
  void operator()(bool& v, std::string_view name, wire::Boolean) { v = primitive<bool>(*current_, name); }
  void operator()(float& v, std::string_view name, wire::Single) { v = primitive<float>(*current_, name); }
  void operator()(float& v, std::string_view name, wire::Hour) {
    repairs.hour(v, primitive<float>(*current_, name), className(*current_), name);
  }
  void operator()(Vec3& v, std::string_view name, wire::Place) {
    repairs.place(v, vec3(*current_, name), className(*current_), name);
  }
  void operator()(Vec3& v, std::string_view name, wire::Angles) {
    repairs.angles(v, vec3(*current_, name), className(*current_), name);
  }
  template <class Record, class Held>
  void operator()(std::shared_ptr<Held>& record, std::string_view name, wire::Reference<Record>) {
    record = reference<Held>(member(*current_, name), name);
  }
  template <class Element, class Held>
  void operator()(std::optional<std::vector<Held>>& values, std::string_view name, wire::List<Element>) {
    values = list<Element>(member(*current_, name));
  }
  template <class Record>
  void operator()(std::optional<ItemList>& items, std::string_view name, wire::Array<Record>) {
    items = elements<Record>(member(*current_, name), std::nullopt);
  }

 private:
  enum class State : std::uint8_t { Unseen, Reading, Done };

  // Marks an object as being read while its members are: meeting it again on the way down is a cycle.
  class Visit {
   public:
    Visit(RecordReader& reader, std::uint32_t index) : reader_(reader), index_(index) {
      if (reader.state_[index] == State::Reading) fail("the records form a cycle");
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

  // What a class record stands for, told by name once per layout: a record class of the schema (its
  // index in RecordClasses), a Vec3, a list, or something else.
  template <class Record>
  static constexpr std::uint8_t slot = static_cast<std::uint8_t>(indexIn<Record, RecordClasses>);
  static constexpr std::uint8_t vec3Kind = std::tuple_size_v<RecordClasses>, listKind = vec3Kind + 1,
                                otherKind = vec3Kind + 2, unknown = UINT8_MAX;

  std::uint8_t kind(const ClassObject& c) {
    std::uint8_t& known = kinds_[c.layout];
    if (known == unknown) known = kindOf(className(c));
    return known;
  }

  static std::uint8_t kindOf(std::string_view name) {
    std::uint8_t found = otherKind;
    forEachType<RecordClasses>([&]<class Record>(std::type_identity<Record>) {
      if (name == Schema<Record>::name) found = slot<Record>;
    });
    if (found != otherKind) return found;
    if (name == "Vec3") return vec3Kind;
    return name.starts_with("System.Collections.Generic.List`1[[") ? listKind : otherKind;
  }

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
    if (a->lengths.size() != 1) fail(std::string(what) + " has more than one dimension");
    return *a;
  }

  // Members are mostly read in the order of their class's layout, so the search for one starts where
  // the last one of that layout was found. Inlined, the comparison is with a name of known length.
  [[gnu::always_inline]] const Value& member(const ClassObject& c, std::string_view name) {
    const ClassLayout& layout = graph_.layoutOf(c);
    std::size_t& next = nextMember_[c.layout];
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
    const T* v = std::get_if<T>(&member(c, name));
    if (!v) fail(std::string(className(c)) + "." + std::string(name) + " has the wrong type");
    return *v;
  }

  std::string string(const ClassObject& c, std::string_view name) {
    const Value& v = member(c, name);
    if (std::holds_alternative<Null>(v)) return {};
    const auto* ref = std::get_if<ObjectIndex>(&v);
    const StringObject* s = ref ? graph_.object(*ref).as<StringObject>() : nullptr;
    if (!s) fail(std::string(className(c)) + "." + std::string(name) + " is not a string");
    return std::string(s->value);
  }

  Vec3 vec3(const ClassObject& owner, std::string_view name) {
    const ClassObject& c = classObject(member(owner, name), name);
    if (kind(c) != vec3Kind) fail(std::string(name) + " is not a Vec3");
    // Vectors of one layout share their member names: only the values change from one to the next.
    if (c.layout != infoLayout_ || c.members.size() != info_.entries().size()) {
      const ClassLayout& layout = graph_.layoutOf(c);
      info_.clear();
      for (std::size_t i = 0; i < c.members.size(); ++i) info_.addValue(layout.memberNames[i], c.members[i]);
      infoLayout_ = c.layout;
    } else {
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
    if (std::uint32_t at = madeAt_[ref->index]) {
      const Made& made = made_[at - 1];
      if (made.family != &typeid(Record)) fail("one object is used as two kinds of record");
      return std::static_pointer_cast<Record>(made.record);
    }
    Visit visit(*this, ref->index);
    std::shared_ptr<Record> record = make(classObject(v, "a record"));
    made_.push_back({record, &typeid(Record)});
    madeAt_[ref->index] = static_cast<std::uint32_t>(made_.size());
    return record;
  }

  // Reads the members of the record from its class object, walking the record's schema.
  template <class Record>
  void fill(const ClassObject& c, Record& record) {
    const ClassObject* outer = std::exchange(current_, &c);
    Schema<Record>::members(*this, record);
    current_ = outer;
  }

  // A record of the member's family, made as the class its class record names; it must be a Held.
  template <class Held>
  std::shared_ptr<Held> reference(const Value& v, std::string_view name) {
    using Base = FamilyBase<Held>;
    std::shared_ptr<Base> record = shared<Base>(v, [this](const ClassObject& c) {
      std::shared_ptr<Base> made;
      forEachType<typename Family<Base>::classes>([&]<class Record>(std::type_identity<Record>) {
        if (made || kind(c) != slot<Record>) return;
        auto r = std::make_shared<Record>();
        fill(c, *r);
        made = std::move(r);
      });
      if (!made) fail("a " + std::string(Schema<Base>::name) + " is a " + std::string(className(c)));
      return made;
    });
    if constexpr (std::is_same_v<Held, Base>) {
      return record;
    } else {
      auto held = std::dynamic_pointer_cast<Held>(record);
      if (record && !held) fail(std::string(className(*current_)) + "." + std::string(name) + " is not a " +
                                std::string(Schema<Held>::name));
      return held;
    }
  }

  template <class Element>
  typename HeldAs<Element>::type element(const Value& v) {
    if constexpr (std::is_same_v<Element, int>) {
      const auto* i = std::get_if<std::int32_t>(&v);
      if (!i) fail("a list of Int32 holds something else");
      return *i;
    } else {
      return reference<Element>(v, "element");
    }
  }

  // A .NET List<T>: the first _size entries of its items array.
  template <class Element>
  std::optional<std::vector<typename HeldAs<Element>::type>> list(const Value& v) {
    if (std::holds_alternative<Null>(v)) return std::nullopt;
    const auto* ref = std::get_if<ObjectIndex>(&v);
    if (!ref) fail("a list member holds a primitive");
    Visit visit(*this, ref->index);
    const ClassObject& c = classObject(v, "a list");
    if (kind(c) != listKind) fail("a list is a " + std::string(className(c)));
    std::int32_t size = primitive<std::int32_t>(c, "_size");
    if (size < 0) fail("a list has a negative size");
    auto items = elements<Element>(member(c, "_items"), static_cast<std::size_t>(size));
    if (!items) fail("a list has no items array");
    return items;
  }

  // Elements of a one-dimensional array, all of them or the first `count`. The record model holds lists
  // by value, so an array reached from several places (.NET shares one empty array among all empty
  // lists) is copied for each. First copies add up to at most the graph's elements; the repeated ones may
  // not add up to more values than the graph has objects, or a small file could cost quadratic time.
  template <class Element>
  std::optional<std::vector<typename HeldAs<Element>::type>> elements(const Value& v, std::optional<std::size_t> count) {
    if (std::holds_alternative<Null>(v)) return std::nullopt;
    const ArrayObject& a = arrayObject(v, "an array member");
    std::uint32_t index = std::get<ObjectIndex>(v).index;
    bool repeated = state_[index] == State::Done;
    Visit visit(*this, index);
    std::size_t n = count.value_or(a.elements.size());
    if (n > a.elements.size()) fail("a list is longer than its items array");
    if (repeated) {
      if (n > repeatBudget_) fail("arrays are shared too often");
      repeatBudget_ -= n;
    }
    std::vector<typename HeldAs<Element>::type> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(element<Element>(a.elements[i]));
    return out;
  }

  const Graph& graph_;
  const SerializationSurrogate<Vec3>* vec3Surrogate_;
  // Records already made, with the base class they were made as.
  struct Made {
    std::shared_ptr<void> record;
    const std::type_info* family = nullptr;
  };
  std::vector<Made> made_;
  // By object index, the record's place in made_ plus one (0: none). Most objects are not records:
  // four bytes an object here beats a shared pointer for each.
  std::vector<std::uint32_t> madeAt_;
  std::vector<State> state_;
  std::vector<std::size_t> nextMember_;  // by layout
  std::vector<std::uint8_t> kinds_;      // by layout
  const ClassObject* current_ = nullptr;  // the class object of the record being filled
  SerializationInfo info_;
  std::uint32_t infoLayout_ = UINT32_MAX;  // the layout whose member names info_ holds
  int depth_ = 0;
  std::size_t repeatBudget_;  // values left for copies of arrays copied before
};

}  // namespace

std::shared_ptr<SaveData> saveDataFromGraph(const Graph& graph, const SurrogateSelector& surrogates,
                                            std::vector<std::string>* repairs) {
  RecordReader reader(graph, surrogates);
  std::shared_ptr<SaveData> save = reader.read();
  reportRepairs(*save, reader.repairs.lines, repairs);
  return save;
}

void reportRepairs(const SaveData& save, std::vector<std::string>& lines, std::vector<std::string>* repairs) {
  for (std::string& line : lines) {
    if (repairs) repairs->push_back(std::move(line));
    else engine::Log::warning("Save \"" + save.saveName + "\": " + line);
  }
}
