#include "graph_json.h"

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/nrbf/reader.h"

using namespace engine::nrbf;
using json = nlohmann::ordered_json;

namespace {

// Encodes one code point in one to four bytes, the leading byte telling how many. U+20AC falls in
// the three-byte range and becomes E2 82 AC: its top 4 bits, then two groups of 6.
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
  // NaN has to be tested first: it compares false with 0 and would otherwise come out as
  // "-Infinity".
  return std::isnan(x) ? "NaN" : x > 0 ? "Infinity" : "-Infinity";
}

// The reader hands references over holding the id they name.
json value(const Value& v) {
  return std::visit(
      [](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, Null>) return nullptr;
        else if constexpr (std::is_same_v<T, ObjectIndex>) return {{"ref", static_cast<std::int32_t>(x.index)}};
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
  // Reached only when binaryType holds none of the values listed above.
  return "?";
}

// Laid out as one JSON tree dumped with an indent of 2 would be, without the tree: each object is
// made, written and let go as the reader hands it over. Texts never hold a raw line break, so
// indenting is by lines.
class JsonWriter : public ObjectSink {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  void object(const Graph& g, std::int32_t id, const ClassObject& c) override {
    const ClassLayout& layout = g.layoutOf(c);
    json j{{"id", id}, {"class", layout.name}};
    if (layout.library != noLibrary) j["library"] = g.libraryName(layout.library);
    json members = json::object();
    for (std::size_t i = 0; i < c.members.size(); ++i) members[layout.memberNames[i]] = value(c.members[i]);
    j["members"] = std::move(members);
    write(j);
  }
  void object(const Graph&, std::int32_t id, const StringObject& s) override {
    write({{"id", id}, {"string", s.value}});
  }
  void object(const Graph& g, std::int32_t id, const ArrayObject& a) override {
    json j{{"id", id}, {"array", typeName(g, a.elementType)}, {"lengths", a.lengths}};
    if (!a.lowerBounds.empty()) j["lowerBounds"] = a.lowerBounds;
    if (a.elements.empty()) {
      j["elements"] = json::array();
      write(j);
      return;
    }
    // Element by element: a world's largest arrays, made one tree, would take more than the file.
    std::string head = text(j);
    head.resize(head.size() - 2);  // its closing "\n}"
    startObject();
    writeIndented(head, "    ");
    out_ << ",\n      \"elements\": [";
    const char* separator = "\n        ";
    for (const Value& v : a.elements) {
      out_ << separator;
      writeIndented(text(value(v)), "        ");
      separator = ",\n        ";
    }
    out_ << "\n      ]\n    }";
  }

  bool empty() const { return first_; }

 private:
  static std::string text(const json& j) { return j.dump(2, ' ', false, json::error_handler_t::replace); }

  void write(const json& object) {
    startObject();
    writeIndented(text(object), "    ");
  }

  void startObject() {
    out_ << (first_ ? "\n    " : ",\n    ");
    first_ = false;
  }

  // The text with `indent` after each of its line breaks, as it stands nested that deep in the tree.
  void writeIndented(std::string_view text, const char* indent) {
    std::size_t from = 0;
    for (std::size_t line = text.find('\n'); line != std::string::npos; from = line + 1, line = text.find('\n', from))
      out_.write(text.data() + from, static_cast<std::streamsize>(line + 1 - from)) << indent;
    out_.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
  }

  std::ostream& out_;
  bool first_ = true;
};

}  // namespace

// A first walk checks the whole stream, so that a bad one writes nothing; the second writes it.
void writeGraphJson(std::string_view stream, std::ostream& out) {
  ObjectSink check;
  std::int32_t root = readObjects(stream, check);
  out << "{\n  \"root\": " << json(root).dump() << ",\n  \"objects\": [";
  JsonWriter writer(out);
  readObjects(stream, writer);
  out << (writer.empty() ? "]" : "\n  ]") << "\n}\n";
}
