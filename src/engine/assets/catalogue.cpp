/*
 * Reads data assets and templates from content files on first request and keeps them by path for
 * later calls. A path enters its map before its contents are built: an asset can then be handed,
 * still loading, to another that refers back to it, while a template that reaches itself meets a
 * null entry and is refused. A build that throws takes its entry out again, so a later request
 * starts afresh. The folder listings merge the content layers and use the same maps.
 */
#include "engine/assets/catalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/content.h"
#include "engine/assets/object_loader.h"

namespace engine {
namespace {

// Asset fields may name templates and other assets; they have no tree of their own.
class AssetContext : public LoadContext {
 public:
  explicit AssetContext(AssetCatalogue& catalogue) : catalogue_(catalogue) {}
  void resolveObject(const std::string& path, std::function<void(Object*)> set) override {
    if (path.starts_with(".")) fail("an asset can only refer to templates, not to \"" + path + "\"");
    try {
      set(&catalogue_.templateAt(path));
    } catch (const DataError& e) {
      // Passes the catalogue's error on through this context, which holds the file and field that
      // named the path.
      fail(e.what());
    }
  }
  std::shared_ptr<Asset> asset(const std::string& path) override {
    try {
      return catalogue_.asset(path);
    } catch (const DataError& e) {
      fail(e.what());
    }
  }

 private:
  AssetCatalogue& catalogue_;
};

}  // namespace

Json readContentFile(const std::string& assetPath) {
  std::string file = Content::fileOf(assetPath);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file + ": missing or unreadable");
  std::stringstream text;
  text << in.rdbuf();
  return parseData(text.str(), file);
}

std::shared_ptr<Asset> AssetCatalogue::asset(const std::string& path) {
  if (auto it = assets_.find(path); it != assets_.end()) return it->second;
  return assetFrom(path, readContentFile(path));
}

// Takes JSON already parsed, so that assetsIn, which must look inside a file to tell its kind,
// need not read it twice.
std::shared_ptr<Asset> AssetCatalogue::assetFrom(const std::string& path, const Json& j) {
  std::string file = Content::fileOf(path);
  // The order matters: `j` is const, and operator[] on a const object must not be given a missing
  // key.
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    throw DataError(file + ": a data asset needs a \"type\" naming its class");
  std::string type = j["type"].get<std::string>();
  const TypeInfo* info = Registry::global().find(type);
  if (!info || !info->makeAsset) throw DataError(file + ": unknown asset class \"" + type + "\"");
  std::shared_ptr<Asset> a = info->makeAsset();
  a->assetPath = path;
  assets_[path] = a;  // before the fields, so assets may refer to each other
  try {
    AssetContext ctx(*this);
    ctx.file = file;
    loadFields(info->fields, a.get(), j, ctx, {"type"});
    // Runs after the fields are loaded, so the check sees the asset's final values.
    if (info->validate) info->validate(*a, j, ctx);
  } catch (...) {
    assets_.erase(path);
    throw;
  }
  return a;
}

Object& AssetCatalogue::templateAt(const std::string& path) {
  if (auto it = templates_.find(path); it != templates_.end()) {
    // A null entry means the build of this path is still under way further up the call stack, for
    // instance when a child node of template A names A as its own template.
    if (!it->second) throw DataError(Content::fileOf(path) + ": template refers to itself");
    return *it->second;
  }
  return templateFrom(path, readContentFile(path));
}

Object& AssetCatalogue::templateFrom(const std::string& path, const Json& j) {
  std::string file = Content::fileOf(path);
  if (!isTemplate(j)) throw DataError(file + ": a template needs an \"object\"");
  templates_[path] = nullptr;
  try {
    Object* t = ObjectLoader::buildTemplate(j["object"], file);
    templates_[path] = t;
    return *t;
  } catch (...) {
    // Left in place, the null would make the next request report a self-reference instead of the
    // real error.
    templates_.erase(path);
    throw;
  }
}

std::vector<std::shared_ptr<Asset>> AssetCatalogue::assetsIn(const std::string& folder) {
  std::vector<std::shared_ptr<Asset>> out;
  for (const std::string& p : assetPathsIn(folder)) {
    // Looked up anew for each path, since building an earlier asset may already have loaded this
    // one through a reference.
    if (auto it = assets_.find(p); it != assets_.end()) out.push_back(it->second);
    else if (templates_.contains(p) || templateFiles_.contains(p)) continue;
    else if (Json j = readContentFile(p); isTemplate(j)) templateFiles_.insert(p);
    else out.push_back(assetFrom(p, j));
  }
  return out;
}

std::vector<Object*> AssetCatalogue::templatesIn(const std::string& folder) {
  std::vector<Object*> out;
  for (const std::string& p : assetPathsIn(folder)) {
    if (assets_.contains(p)) continue;
    // A file that is no template is passed over here, whereas assetsIn hands it to assetFrom,
    // which throws if it is no asset either.
    if (templates_.contains(p)) out.push_back(&templateAt(p));
    else if (Json j = readContentFile(p); isTemplate(j)) out.push_back(&templateFrom(p, j));
  }
  return out;
}

std::vector<std::string> AssetCatalogue::assetPathsIn(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  for (const std::string& layer : Content::layers()) {
    fs::path base(layer);
    fs::path dir = base / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file() || it->path().extension() != ".json") continue;
      // Taken relative to the layer and not to `folder`, so Sword.json found in Items is listed as
      // "Items/Sword", the form the maps use as key.
      fs::path rel = fs::relative(it->path(), base);
      rel.replace_extension();
      out.push_back(rel.generic_string());
    }
  }
  // A mod's file of a base path replaces it rather than adding a second one.
  std::sort(out.begin(), out.end());
  // unique drops only neighbouring duplicates, so the sort has to come first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace engine
