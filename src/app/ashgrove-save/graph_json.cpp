#include "graph_json.h"

#include <cmath>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

using namespace engine::nrbf;
using json = nlohmann::ordered_json;

namespace {

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// JSON has no NaN or infinity; those become their names.
template <class F>
json number(F x) {
  if (std::isfinite(x)) return x;
  return std::isnan(x) ? "NaN" : x > 0 ? "Infinity" : "-Infinity";
}

json value(const Graph& g, const Value& v) {
  return std::visit(
      [&g](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, Null>) return nullptr;
        else if constexpr (std::is_same_v<T, ObjectIndex>) return {{"ref", g.objects[x.index].id}};
        else if constexpr (std::is_same_v<T, char32_t>) return {{"Char", utf8(x)}};
        else if constexpr (std::is_same_v<T, Decimal>) return {{"Decimal", std::string(x.text)}};
        else if constexpr (std::is_same_v<T, TimeSpan>) return {{"TimeSpan", x.ticks}};
        else if constexpr (std::is_same_v<T, DateTime>) return {{"DateTime", x.raw}};
        else if constexpr (std::is_floating_point_v<T>) return number(x);
        else return x;
      },
      v);
}

std::string typeName(const Graph& g, const MemberType& t) {
  switch (t.binaryType) {
    case BinaryType::Primitive: return std::string(primitiveTypeName(t.primitive));
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return t.className;
    case BinaryType::Class: return t.className + ", " + std::string(g.libraryName(t.library));
    case BinaryType::ObjectArray: return "Object[]";
    case BinaryType::StringArray: return "String[]";
    case BinaryType::PrimitiveArray: return std::string(primitiveTypeName(t.primitive)) + "[]";
  }
  return "?";
}

json object(const Graph& g, const Object& o) {
  json j{{"id", o.id}};
  if (const auto* c = std::get_if<ClassObject>(&o.body)) {
    const ClassLayout& layout = g.layoutOf(*c);
    j["class"] = layout.name;
    if (layout.library != noLibrary) j["library"] = g.libraryName(layout.library);
    json members = json::object();
    for (std::size_t i = 0; i < c->members.size(); ++i) members[layout.memberNames[i]] = value(g, c->members[i]);
    j["members"] = std::move(members);
  } else if (const auto* s = std::get_if<StringObject>(&o.body)) {
    j["string"] = s->value;
  } else {
    const auto& a = *o.as<ArrayObject>();
    j["array"] = typeName(g, a.elementType);
    j["lengths"] = a.lengths;
    if (!a.lowerBounds.empty()) j["lowerBounds"] = a.lowerBounds;
    json elements = json::array();
    for (const Value& v : a.elements) elements.push_back(value(g, v));
    j["elements"] = std::move(elements);
  }
  return j;
}

}  // namespace

// Laid out as one JSON tree dumped with an indent of 2 would be, without the tree: each object is
// made, written and let go in turn. Texts never hold a raw line break, so indenting is by lines.
void writeGraphJson(const Graph& graph, std::ostream& out) {
  out << "{\n  \"root\": " << json(graph.objects[graph.root].id).dump() << ",\n  \"objects\": [";
  const char* separator = "\n    ";
  for (const Object& o : graph.objects) {
    std::string text = object(graph, o).dump(2, ' ', false, json::error_handler_t::replace);
    out << separator;
    std::size_t from = 0;
    for (std::size_t line = text.find('\n'); line != std::string::npos; from = line + 1, line = text.find('\n', from))
      out.write(text.data() + from, static_cast<std::streamsize>(line + 1 - from)) << "    ";
    out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
    separator = ",\n    ";
  }
  out << (graph.objects.empty() ? "]" : "\n  ]") << "\n}\n";
}
