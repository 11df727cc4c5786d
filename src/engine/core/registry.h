#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/color.h"
#include "common/quat.h"
#include "common/vec.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"

// Field reflection: each behaviour type and data asset class lists its fields once, in a
// static template `reflect(R& r)` calling `r.field("name", &Class::member)` (a base class's
// reflect can be called first to include its fields). The registry uses that list to load
// from JSON, to copy instances and to show them.

namespace engine {

using Json = nlohmann::json;

// A data file that cannot be loaded: names the file, the field and what is wrong.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Original-to-copy maps of one instantiate: references into the copied tree follow the copy.
struct CopyContext {
  std::unordered_map<const Object*, Object*> objects;
  std::unordered_map<const Behaviour*, Behaviour*> behaviours;

  Object* remap(Object* o) const {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  template <class T>
  T* remapBehaviour(T* b) const {
    auto it = behaviours.find(b);
    return it == behaviours.end() ? b : dynamic_cast<T*>(it->second);
  }
};

// What a loader offers to field readers: resolving paths to objects and assets.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Object reference: "./a/b" is a path inside the tree being loaded ("." its root); any
  // other text names a template in data/. Resolved once the whole tree exists.
  virtual void resolveObject(const std::string& path, std::function<void(Object*)> set) = 0;
  virtual std::shared_ptr<Asset> asset(const std::string& path) = 0;

  std::string file;   // for messages
  std::string field;  // the field being read, for messages
  [[noreturn]] void fail(const std::string& what) const {
    throw DataError(file + ": field '" + field + "': " + what);
  }
  [[noreturn]] void fail(const std::string& fieldName, const std::string& what) {
    field = fieldName;
    fail(what);
  }
};

template <class T>
class Reflect;

template <class T>
concept Reflected = requires(Reflect<T>& r) { T::reflect(r); };

// A data asset class may check its loaded fields together, with the file's text at hand:
//   void validate(const Json& source, LoadContext& c) const;   (c.fail(field, what) refuses it)
template <class T>
concept Validated = requires(const T& t, const Json& j, LoadContext& c) { t.validate(j, c); };

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
struct IsAssetPtr : std::false_type {};
template <class T>
  requires std::is_base_of_v<Asset, T>
struct IsAssetPtr<std::shared_ptr<T>> : std::true_type {
  using Target = T;
};

std::string jsonKindName(const Json& j);

// Parses the text of a data file; a fault throws DataError naming the file, and for a number no
// field can hold (1e999) the field as well.
Json parseData(std::string_view text, const std::string& file);

// How one field type loads, saves and copies.
template <class T, class Enable = void>
struct FieldTraits;

// A JSON number as a value of T: a whole number for an integer type, and never outside T's range
// (a cast from out of range is undefined).
template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
T numberAs(const Json& j, LoadContext& c) {
  if (!j.is_number()) c.fail("expected a number, got " + jsonKindName(j));
  if constexpr (std::is_integral_v<T>) {
    using Limits = std::numeric_limits<T>;
    auto outOfRange = [&] {
      c.fail(j.dump() + " is out of range (" + std::to_string(Limits::lowest()) + " to " + std::to_string(Limits::max()) + ")");
    };
    if (j.is_number_unsigned()) {
      if (!std::in_range<T>(j.get<std::uint64_t>())) outOfRange();
      return static_cast<T>(j.get<std::uint64_t>());
    }
    if (j.is_number_integer()) {
      if (!std::in_range<T>(j.get<std::int64_t>())) outOfRange();
      return static_cast<T>(j.get<std::int64_t>());
    }
    double d = j.get<double>();
    if (std::floor(d) != d) c.fail("expected a whole number, got " + j.dump());
    // T's range as exact powers of two: [-2^digits, 2^digits) signed, [0, 2^digits) unsigned
    double top = std::ldexp(1.0, Limits::digits);
    if (d >= top || d < (Limits::is_signed ? -top : 0.0)) outOfRange();
    return static_cast<T>(d);
  } else {
    double d = j.get<double>();
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
      c.fail(j.dump() + " is out of range for a " + (sizeof(T) < sizeof(double) ? "float" : "double"));
    return static_cast<T>(d);
  }
}

template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
struct FieldTraits<T> {
  static void load(T& v, const Json& j, LoadContext& c) { v = numberAs<T>(j, c); }
  static Json save(const T& v) { return v; }
  static void copy(T& d, const T& s, const CopyContext&) { d = s; }
};

template <>
struct FieldTraits<bool> {
  static void load(bool& v, const Json& j, LoadContext& c) {
    if (!j.is_boolean()) c.fail("expected true or false, got " + jsonKindName(j));
    v = j.get<bool>();
  }
  static Json save(const bool& v) { return v; }
  static void copy(bool& d, const bool& s, const CopyContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
  static void load(std::string& v, const Json& j, LoadContext& c) {
    if (!j.is_string()) c.fail("expected a string, got " + jsonKindName(j));
    v = j.get<std::string>();
  }
  static Json save(const std::string& v) { return v; }
  static void copy(std::string& d, const std::string& s, const CopyContext&) { d = s; }
};

// Fixed-size float tuples: Vec2 [x, y], Vec3 [x, y, z], Quat [x, y, z, w] or Euler [x, y, z],
// Color [r, g, b(, a)] or "#rrggbb(aa)".
void loadFloats(float* out, std::size_t minCount, std::size_t maxCount, const Json& j, LoadContext& c);
void loadColor(Color& v, const Json& j, LoadContext& c);

template <>
struct FieldTraits<Vec2> {
  static void load(Vec2& v, const Json& j, LoadContext& c) { loadFloats(&v.x, 2, 2, j, c); }
  static Json save(const Vec2& v) { return Json::array({v.x, v.y}); }
  static void copy(Vec2& d, const Vec2& s, const CopyContext&) { d = s; }
};
template <>
struct FieldTraits<Vec3> {
  static void load(Vec3& v, const Json& j, LoadContext& c) { loadFloats(&v.x, 3, 3, j, c); }
  static Json save(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
  static void copy(Vec3& d, const Vec3& s, const CopyContext&) { d = s; }
};
template <>
struct FieldTraits<Quat> {
  static void load(Quat& v, const Json& j, LoadContext& c);
  static Json save(const Quat& v) { return Json::array({v.x, v.y, v.z, v.w}); }
  static void copy(Quat& d, const Quat& s, const CopyContext&) { d = s; }
};
template <>
struct FieldTraits<Color> {
  static void load(Color& v, const Json& j, LoadContext& c) { loadColor(v, j, c); }
  static Json save(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
  static void copy(Color& d, const Color& s, const CopyContext&) { d = s; }
};

template <class E>
  requires std::is_enum_v<E>
struct FieldTraits<E> {
  static void load(E& v, const Json& j, LoadContext& c) {
    constexpr auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == j.get<std::string>()) {
          v = static_cast<E>(i);
          return;
        }
      c.fail("unknown value " + j.dump());
    }
    if (!j.is_number_integer()) c.fail("expected a name or a number, got " + jsonKindName(j));
    auto n = numberAs<std::underlying_type_t<E>>(j, c);
    if (!names.empty() && !(n >= 0 && static_cast<std::size_t>(n) < names.size())) {
      std::string known;
      for (std::string_view name : names) known += (known.empty() ? "" : ", ") + std::string(name);
      c.fail(j.dump() + " is out of range (0 to " + std::to_string(names.size() - 1) + ": " + known + ")");
    }
    v = static_cast<E>(n);
  }
  static Json save(const E& v) {
    constexpr auto& names = EnumNames<E>::names;
    auto i = static_cast<std::size_t>(v);
    if (i < names.size()) return std::string(names[i]);
    return static_cast<int>(v);
  }
  static void copy(E& d, const E& s, const CopyContext&) { d = s; }
};

template <class T>
  requires IsRef<T>::value
struct FieldTraits<T> {
  using Target = typename IsRef<T>::Target;
  static void load(T& v, const Json& j, LoadContext& c) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_string()) c.fail("expected an object path, got " + jsonKindName(j));
    c.resolveObject(j.get<std::string>(), [&v](Object* o) {
      if constexpr (std::is_same_v<Target, Object>) v = o;
      else v = o ? o->get<Target>() : nullptr;
    });
  }
  static Json save(const T& v) {
    if (!v) return nullptr;
    if constexpr (std::is_same_v<Target, Object>) return v->name();
    else return v->object().name();
  }
  static void copy(T& d, const T& s, const CopyContext& c) {
    if constexpr (std::is_same_v<Target, Object>) d = c.remap(s.get());
    else d = c.remapBehaviour(s.get());
  }
};

template <class T>
  requires IsAssetPtr<T>::value
struct FieldTraits<T> {
  using Target = typename IsAssetPtr<T>::Target;
  static void load(T& v, const Json& j, LoadContext& c) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_string()) c.fail("expected an asset path, got " + jsonKindName(j));
    auto a = c.asset(j.get<std::string>());
    v = std::dynamic_pointer_cast<Target>(a);
    if (!v) c.fail("asset " + j.dump() + " is not of the expected class");
  }
  static Json save(const T& v) { return v ? Json(v->assetPath) : Json(nullptr); }
  static void copy(T& d, const T& s, const CopyContext&) { d = s; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void load(std::vector<T>& v, const Json& j, LoadContext& c) {
    if (!j.is_array()) c.fail("expected a list, got " + jsonKindName(j));
    v.clear();
    v.resize(j.size());
    std::string field = c.field;
    for (std::size_t i = 0; i < j.size(); ++i) {
      c.field = field + "[" + std::to_string(i) + "]";
      FieldTraits<T>::load(v[i], j[i], c);
    }
    c.field = field;
  }
  static Json save(const std::vector<T>& v) {
    Json out = Json::array();
    for (const T& e : v) out.push_back(FieldTraits<T>::save(e));
    return out;
  }
  static void copy(std::vector<T>& d, const std::vector<T>& s, const CopyContext& c) {
    d.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<T>::copy(d[i], s[i], c);
  }
};

template <class T, std::size_t N>
struct FieldTraits<std::array<T, N>> {
  static void load(std::array<T, N>& v, const Json& j, LoadContext& c) {
    if (!j.is_array() || j.size() != N) c.fail("expected a list of " + std::to_string(N) + " values");
    std::string field = c.field;
    for (std::size_t i = 0; i < N; ++i) {
      c.field = field + "[" + std::to_string(i) + "]";
      FieldTraits<T>::load(v[i], j[i], c);
    }
    c.field = field;
  }
  static Json save(const std::array<T, N>& v) {
    Json out = Json::array();
    for (const T& e : v) out.push_back(FieldTraits<T>::save(e));
    return out;
  }
  static void copy(std::array<T, N>& d, const std::array<T, N>& s, const CopyContext& c) {
    for (std::size_t i = 0; i < N; ++i) FieldTraits<T>::copy(d[i], s[i], c);
  }
};

struct FieldInfo {
  std::string name;
  std::function<void(void*, const Json&, LoadContext&)> load;
  std::function<Json(const void*)> save;
  std::function<void(void*, const void*, const CopyContext&)> copy;
  std::function<std::string()> kind;  // what the field holds, in words, for the content reference
};

// The name of a registered class, for the content reference (asked once every class is registered).
std::string registeredName(std::type_index type);

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// What a field of type T holds, in words.
template <class T>
std::string fieldKind() {
  if constexpr (std::is_same_v<T, bool>) return "true or false";
  else if constexpr (std::is_integral_v<T>)
    return "whole number, " + std::to_string(std::numeric_limits<T>::lowest()) + " to " + std::to_string(std::numeric_limits<T>::max());
  else if constexpr (std::is_floating_point_v<T>) return "number";
  else if constexpr (std::is_same_v<T, std::string>) return "text";
  else if constexpr (std::is_same_v<T, Vec2>) return "[x, y]";
  else if constexpr (std::is_same_v<T, Vec3>) return "[x, y, z]";
  else if constexpr (std::is_same_v<T, Quat>) return "rotation: Euler degrees [x, y, z] or [x, y, z, w]";
  else if constexpr (std::is_same_v<T, Color>) return "colour: [r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb(aa)\"";
  else if constexpr (std::is_enum_v<T>) {
    std::string names;
    for (std::string_view n : EnumNames<T>::names) names += (names.empty() ? "" : ", ") + std::string(n);
    return names.empty() ? "whole number" : "one of " + names;
  } else if constexpr (IsRef<T>::value) {
    return "object path: \"./Child\" in the same file, or a template";
  } else if constexpr (IsAssetPtr<T>::value) {
    return "asset path (" + registeredName(typeid(typename IsAssetPtr<T>::Target)) + "), or null";
  } else if constexpr (IsVector<T>::value) {
    return "list of (" + fieldKind<typename T::value_type>() + ")";
  } else if constexpr (IsArray<T>::value) {
    return "list of " + std::to_string(std::tuple_size<T>::value) + " (" + fieldKind<typename T::value_type>() + ")";
  } else if constexpr (Reflected<T>) {
    Reflect<T> r;
    T::reflect(r);
    std::string fields;
    for (const FieldInfo& f : r.fields) fields += (fields.empty() ? "" : "; ") + f.name + ": " + f.kind();
    return "object {" + fields + "}";
  } else {
    return "value";
  }
}

// Collects the fields of class T.
template <class T>
class Reflect {
 public:
  template <class M, class C>
  Reflect& field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "a field of another class");
    M T::*m = member;
    fields.push_back(FieldInfo{
        std::move(name),
        [m](void* o, const Json& j, LoadContext& c) { FieldTraits<M>::load(static_cast<T*>(o)->*m, j, c); },
        [m](const void* o) { return FieldTraits<M>::save(static_cast<const T*>(o)->*m); },
        [m](void* d, const void* s, const CopyContext& c) {
          FieldTraits<M>::copy(static_cast<T*>(d)->*m, static_cast<const T*>(s)->*m, c);
        },
        [] { return fieldKind<M>(); }});
    return *this;
  }
  std::vector<FieldInfo> fields;
};

// Plain reflected structs nested in fields load from JSON objects, member by member.
void loadFields(const std::vector<FieldInfo>& fields, void* target, const Json& j, LoadContext& c,
                std::initializer_list<std::string_view> ignoreKeys = {});
Json saveFields(const std::vector<FieldInfo>& fields, const void* source);

template <class T>
  requires Reflected<T>
struct FieldTraits<T> {
  static const std::vector<FieldInfo>& fields() {
    static const std::vector<FieldInfo> f = [] {
      Reflect<T> r;
      T::reflect(r);
      return r.fields;
    }();
    return f;
  }
  static void load(T& v, const Json& j, LoadContext& c) { loadFields(fields(), &v, j, c); }
  static Json save(const T& v) { return saveFields(fields(), &v); }
  static void copy(T& d, const T& s, const CopyContext& c) {
    for (const FieldInfo& f : fields()) f.copy(&d, &s, c);
  }
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;
  std::function<std::unique_ptr<Behaviour>()> makeBehaviour;  // behaviour types
  std::function<std::shared_ptr<Asset>()> makeAsset;          // data asset classes
  std::function<void(const Asset&, const Json&, LoadContext&)> validate;  // after a load from data, if any

  const FieldInfo* field(std::string_view fieldName) const;
  void copyFields(void* destination, const void* source, const CopyContext& c) const;
};

// Every reflected behaviour type and data asset class, by name and by C++ type.
class Registry {
 public:
  static Registry& global();

  template <class T>
  const TypeInfo& add(std::string name) {
    static_assert(std::is_base_of_v<Behaviour, T> || std::is_base_of_v<Asset, T>,
                  "register behaviours and data assets");
    if (const TypeInfo* known = find(typeid(T))) return *known;
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    Reflect<T> r;
    if constexpr (Reflected<T>) T::reflect(r);
    info.fields = std::move(r.fields);
    if constexpr (!std::is_abstract_v<T>) {
      if constexpr (std::is_base_of_v<Behaviour, T>) info.makeBehaviour = [] { return makeBehaviour<T>(); };
      else info.makeAsset = [] { return std::make_shared<T>(); };
    }
    if constexpr (std::is_base_of_v<Asset, T> && Validated<T>)
      info.validate = [](const Asset& a, const Json& j, LoadContext& c) { static_cast<const T&>(a).validate(j, c); };
    return insert(std::move(info));
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  // Every registered type, in the order of registration.
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
  template <class T>
  const TypeInfo* of() const {
    return find(typeid(T));
  }
  // A new asset of the same class with every reflected field copied.
  std::shared_ptr<Asset> cloneAsset(const Asset& original) const;
  template <class T>
  std::shared_ptr<T> clone(const T& original) const {
    return std::dynamic_pointer_cast<T>(cloneAsset(original));
  }

 private:
  const TypeInfo& insert(TypeInfo info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine
