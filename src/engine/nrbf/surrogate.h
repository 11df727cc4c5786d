#pragma once
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/format_error.h"
#include "engine/nrbf/graph.h"

namespace engine::nrbf {

// The members a surrogate writes for a value, or reads back from its class record.
class SerializationInfo {
 public:
  struct Entry {
    std::string_view name;  // string literals when writing, the layout's names when reading
    Value value;
  };

  void addValue(std::string_view name, Value value) { entries_.push_back({name, std::move(value)}); }
  // Refills a member added before, for reading the next object of the same layout.
  void setValue(std::size_t index, const Value& value) { entries_[index].value = value; }

  // Throws FormatError when the member is missing or holds another type. Inlined, the names are compared
  // as the constants they mostly are.
  template <class T>
  [[gnu::always_inline]] T getValue(std::string_view name) const {
    for (const Entry& e : entries_) {
      if (!sameName(e.name, name)) continue;
      if (const T* v = std::get_if<T>(&e.value)) return *v;
      throw FormatError("nrbf: member " + std::string(name) + " has the wrong type");
    }
    throw FormatError("nrbf: member " + std::string(name) + " is missing");
  }

  const std::vector<Entry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

// Writes and reads values of a type that has no class record of its own.
template <class T>
class SerializationSurrogate {
 public:
  virtual ~SerializationSurrogate() = default;
  virtual void getObjectData(const T& value, SerializationInfo& info) const = 0;
  virtual T setObjectData(const SerializationInfo& info) const = 0;
};

// One surrogate per type; a registration holds for every use of the formatter.
class SurrogateSelector {
 public:
  template <class T>
  void addSurrogate(std::shared_ptr<const SerializationSurrogate<T>> surrogate) {
    surrogates_[std::type_index(typeid(T))] = std::move(surrogate);
  }

  // Null when the type has none.
  template <class T>
  const SerializationSurrogate<T>* getSurrogate() const {
    auto it = surrogates_.find(std::type_index(typeid(T)));
    return it == surrogates_.end() ? nullptr : static_cast<const SerializationSurrogate<T>*>(it->second.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<const void>> surrogates_;
};

}  // namespace engine::nrbf
