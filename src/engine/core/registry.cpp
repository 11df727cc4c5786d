/*
 * Reads JSON data into reflected classes, writes it back, and keeps the table of registered types.
 * Text passes through parseData, then loadFields hands each value to the loader of the field with
 * that key; loaders of nested structs call loadFields again, so one LoadContext carries the
 * growing field path down for error messages. Registry entries hold the same field lists, which
 * cloneAsset uses to copy an asset. A class must be registered before it can be found or cloned.
 */
#include "engine/core/registry.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string jsonKindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true or false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "something else";
  }
}

Json parseData(std::string_view text, const std::string& file) {
  // Where the parser is, as a field path ("a.b[2].c"), to name the field of a number that overflows.
  struct Level {
    bool list = false;
    std::string key;
    std::size_t index = 0;  // of the element being read, in a list
  };
  std::vector<Level> levels;
  // A finished element moves the enclosing list on to its next index. A nested list or object
  // counts as one element, so its level is popped before this runs.
  auto elementDone = [&] {
    if (!levels.empty() && levels.back().list) ++levels.back().index;
  };
  auto track = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start: levels.push_back({}); break;
      case Json::parse_event_t::array_start: levels.push_back({true}); break;
      case Json::parse_event_t::key: levels.back().key = parsed.get<std::string>(); break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        levels.pop_back();
        elementDone();
        break;
      case Json::parse_event_t::value: elementDone(); break;
    }
    // Returning true keeps the value; false would drop it from the result.
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), track);
  } catch (const Json::exception& e) {
    std::string field;
    // The throw skips the closing events, so the levels still describe where parsing stopped. For
    // {"a":{"b":[1,2,1e999]}} they are key a, key b and index 2, giving "a.b[2]".
    for (const Level& l : levels)
      field += l.list ? "[" + std::to_string(l.index) + "]" : (field.empty() ? "" : ".") + l.key;
    std::string what = e.what();
    // Id 406 is the library's number overflow error. The cut after "] " drops the library's
    // bracketed prefix from its message.
    if (e.id == 406 && !field.empty()) throw DataError(file + ": field '" + field + "': " + what.substr(what.find("] ") + 2));
    throw DataError(file + ": not valid JSON (" + what + ")");
  }
}

// `out` needs room for maxCount floats. Entries past the list's length are left alone, so a
// caller's defaults stand for them.
void loadFloats(float* out, std::size_t minCount, std::size_t maxCount, const Json& j, LoadContext& c) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    std::string want = minCount == maxCount ? std::to_string(minCount) : std::to_string(minCount) + " to " + std::to_string(maxCount);
    c.fail("expected a list of " + want + " numbers, got " + (j.is_array() ? j.dump() : jsonKindName(j)));
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) c.fail("expected numbers, got " + j.dump());
    out[i] = numberAs<float>(j[i], c);
  }
}

void loadColor(Color& v, const Json& j, LoadContext& c) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    // Six digits give n = 3 and leave alpha at 255: "#ff8000" becomes about (1, 0.502, 0, 1). With
    // another length n stays 0 and the text is refused.
    if (s.size() == 7 || s.size() == 9)
      n = std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a);
    if (s.empty() || s[0] != '#' || n < 3) c.fail("expected a colour like \"#rrggbb\", got " + j.dump());
    v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  float f[4] = {0, 0, 0, 1};
  loadFloats(f, 3, 4, j, c);
  v = {f[0], f[1], f[2], f[3]};
}

void FieldTraits<Quat>::load(Quat& v, const Json& j, LoadContext& c) {
  float f[4] = {0, 0, 0, 1};
  loadFloats(f, 3, 4, j, c);
  // The length picks the meaning: three numbers are Euler angles, four are x, y, z, w scaled to
  // unit length.
  v = j.size() == 3 ? Quat::euler(f[0], f[1], f[2]) : Quat{f[0], f[1], f[2], f[3]}.normalized();
}

// Fields whose key is absent from `j` keep the value they had; a key that is neither a field nor
// ignored fails.
void loadFields(const std::vector<FieldInfo>& fields, void* target, const Json& j, LoadContext& c,
                std::initializer_list<std::string_view> ignoreKeys) {
  if (!j.is_object()) c.fail("expected an object, got " + jsonKindName(j));
  std::string outer = c.field;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(ignoreKeys.begin(), ignoreKeys.end(), it.key()) != ignoreKeys.end()) continue;
    c.field = outer.empty() ? it.key() : outer + "." + it.key();
    auto f = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& fi) { return fi.name == it.key(); });
    if (f == fields.end()) c.fail("no such field");
    f->load(target, it.value(), c);
  }
  // Restored for the caller's next field. After a throw it is not, so the path still names the
  // field that failed.
  c.field = outer;
}

Json saveFields(const std::vector<FieldInfo>& fields, const void* source) {
  Json out = Json::object();
  for (const FieldInfo& f : fields) out[f.name] = f.save(source);
  return out;
}

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

// The field copiers cast from void unchecked, so both pointers must be to objects of the type
// described here.
void TypeInfo::copyFields(void* destination, const void* source, const CopyContext& c) const {
  for (const FieldInfo& f : fields) f.copy(destination, source, c);
}

Registry& Registry::global() {
  static Registry r;
  return r;
}

const TypeInfo& Registry::insert(TypeInfo info) {
  // Held by pointer so its address survives growth of types_; both maps and callers of add keep
  // that address.
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  TypeInfo* raw = owned.get();
  types_.push_back(std::move(owned));
  byName_[raw->name] = raw;
  byType_[raw->type] = raw;
  return *raw;
}

std::string registeredName(std::type_index type) {
  const TypeInfo* info = Registry::global().find(type);
  return info ? info->name : "data asset";
}

const TypeInfo* Registry::find(std::string_view name) const {
  // The map is keyed by std::string, so the view is copied for the lookup.
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::shared_ptr<Asset> Registry::cloneAsset(const Asset& original) const {
  // typeid gives the dynamic type, so a derived asset passed as an Asset is copied as its own
  // class.
  const TypeInfo* info = find(typeid(original));
  if (!info || !info->makeAsset) throw std::logic_error("cannot copy an asset whose class is not registered");
  auto copy = info->makeAsset();
  // With empty maps nothing is remapped: references in the copy point to the same objects as the
  // original's, and nested assets are shared.
  info->copyFields(copy.get(), &original, CopyContext{});
  copy->assetPath = original.assetPath;
  return copy;
}

}  // namespace engine
