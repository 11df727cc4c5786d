/*
 * Writes the Markdown reference by walking the registered types twice, first those that can make
 * an asset and then those that can make a behaviour. For each one it creates a fresh instance and
 * has table read the field defaults from it.
 */
#include "engine/mods/content_reference.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// A bare '|' would end the table cell, so "a|b" becomes "a\|b".
std::string cell(std::string text) {
  std::string out;
  for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

// With null defaults the last column stays blank. Otherwise each field is saved from the instance,
// which must outlive the call.
void table(std::string& out, const TypeInfo& type, const void* defaults) {
  if (type.fields.empty()) {
    out += "No fields.\n\n";
    return;
  }
  out += "| Field | Kind | Default |\n|---|---|---|\n";
  for (const FieldInfo& f : type.fields)
    out += "| `" + f.name + "` | " + cell(f.kind()) + " | " + (defaults ? "`" + cell(f.save(defaults).dump()) + "`" : "") + " |\n";
  out += "\n";
}

}  // namespace

std::string contentReference() {
  Runtime scratch;  // behaviours are made to read their defaults
  std::vector<const TypeInfo*> types;
  for (const auto& t : Registry::global().types()) types.push_back(t.get());
  // Sorted by name so that the text does not depend on the order of registration.
  std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });

  std::string out = "### Data assets\n\nA file of its own: `{\"type\": \"<class>\", <field>: <value>, ...}`.\n\n";
  for (const TypeInfo* t : types) {
    if (!t->makeAsset) continue;
    out += "#### " + t->name + "\n\n";
    std::shared_ptr<Asset> a = t->makeAsset();
    table(out, *t, a.get());
  }
  out += "### Components\n\nIn a template's or a scene object's `components`: `{\"type\": \"<class>\", <field>: <value>, ...}`.\n\n";
  for (const TypeInfo* t : types) {
    if (!t->makeBehaviour) continue;
    out += "#### " + t->name + "\n\n";
    std::unique_ptr<Behaviour> b = t->makeBehaviour();
    table(out, *t, b.get());
  }
  return out;
}

}  // namespace engine
