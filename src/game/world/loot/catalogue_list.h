#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/registry.h"

// A list of catalogue assets in a zone table. An entry that names no asset of the expected kind is
// logged with the table and the entry and left out, so one stale name never stops the world loading.
template <class T>
class CatalogueList : public std::vector<std::shared_ptr<T>> {
 public:
  using std::vector<std::shared_ptr<T>>::vector;
};

template <class T>
struct engine::FieldTraits<CatalogueList<T>> {
  static void load(CatalogueList<T>& v, const Json& j, LoadContext& c) {
    if (!j.is_array()) c.fail("expected a list, got " + jsonKindName(j));
    v.clear();
    for (const Json& entry : j) {
      if (!entry.is_string()) c.fail("expected asset paths, got " + jsonKindName(entry));
      const std::string path = entry.get<std::string>();
      std::shared_ptr<T> found;
      try {
        found = std::dynamic_pointer_cast<T>(c.asset(path));
      } catch (const DataError&) {
      }
      if (found) v.push_back(std::move(found));
      else Log::error(c.file + ": " + c.field + " names \"" + path + "\", which is no such item in the catalogue; left out");
    }
  }
  static Json save(const CatalogueList<T>& v) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(e ? Json(e->assetPath) : Json(nullptr));
    return out;
  }
  static void copy(CatalogueList<T>& d, const CatalogueList<T>& s, const CopyContext&) { d = s; }
};
