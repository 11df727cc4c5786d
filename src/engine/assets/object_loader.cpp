/*
 * Turns JSON nodes into object trees with an explicit stack in place of recursion, so that reading
 * can pause between nodes. TemplateBuild::step pops a node, loadNode makes or edits its object and
 * hands back the child nodes, and these are pushed in reverse so that the first child is read
 * next. References to objects are queued and set once the stack is empty, since a field may name
 * an object further down the file; assets are looked up at once. ObjectLoader runs the same build
 * in a single step, and gets a live tree by instantiating a temporary template.
 */
#include "engine/assets/object_loader.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/catalogue.h"
#include "engine/core/layers.h"

namespace engine {
namespace {

// Collects object references while a tree is built and resolves them once it exists.
class TreeContext : public LoadContext {
 public:
  void resolveObject(const std::string& path, std::function<void(Object*)> set) override {
    // The field is stored with the path because `field` will have moved on by the time the
    // reference is resolved, and an error must name the place that made it.
    pending_.push_back({path, field, std::move(set)});
  }
  std::shared_ptr<Asset> asset(const std::string& path) override {
    try {
      return AssetCatalogue::get().asset(path);
    } catch (const DataError& e) {
      fail(e.what());
    }
  }
  // Needs the whole tree: "." gives the root, "./Lid/Hinge" is searched for from the root as
  // "Lid/Hinge", and any other path is a template of the catalogue, which may be built on the
  // spot.
  void resolve(Object& root) {
    for (auto& p : pending_) {
      field = p.field;
      Object* target = nullptr;
      if (p.path == ".") target = &root;
      else if (p.path.starts_with("./")) {
        target = root.find(p.path.substr(2));
        if (!target) fail("no object at \"" + p.path + "\" in this file");
      } else {
        try {
          target = &AssetCatalogue::get().templateAt(p.path);
        } catch (const DataError& e) {
          fail(e.what());
        }
      }
      p.set(target);
    }
    pending_.clear();
  }

 private:
  struct Pending {
    std::string path, field;
    std::function<void(Object*)> set;
  };
  std::vector<Pending> pending_;
};

// 10,000 km: far past any world, yet well inside the float range, whose far end the physics cannot place.
constexpr long farthestPlace = 10'000'000;

bool withinAnyWorld(const Vec3& p) {
  // The limit itself is allowed, and NaN is refused because the comparison with it is false.
  auto within = [](float v) { return std::fabs(v) <= static_cast<float>(farthestPlace); };
  return within(p.x) && within(p.y) && within(p.z);
}

template <class T>
void read(const Json& node, const char* key, T& out, LoadContext& c) {
  // A missing key leaves `out` as it was, which is how a template's value survives when the node
  // does not override it.
  if (!node.contains(key)) return;
  c.field = key;
  FieldTraits<T>::load(out, node[key], c);
}

// One entry of the stack. `node` points into the caller's JSON, which must therefore stay alive
// and unchanged until the entry is read. `where` is the parent's path of names, empty for the
// root, and serves error messages; a null `into` means that the node makes an object of its own.
struct NodeToRead {
  const Json* node;
  Object* parent;
  std::string where;
  Object* into;
};

// `into` is a child a template copy brought, which the node edits in place of making a new one. The
// node's children are left in `children`, in order, for the caller to read.
Object* loadNode(const Json& node, Object* parent, const std::string& where, TreeContext& c, Object* into,
                 std::vector<NodeToRead>& children) {
  c.field = where;
  if (!node.is_object()) c.fail("expected an object node, got " + jsonKindName(node));
  static const char* known[] = {"name", "active", "layer", "tag", "position", "rotation", "scale", "template",
                                "components", "children"};
  // A key outside the list stops the read, so a misspelling such as "postion" cannot pass
  // unnoticed.
  for (auto it = node.begin(); it != node.end(); ++it)
    if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
        std::end(known)) {
      c.field = where + "." + it.key();
      c.fail("unknown key");
    }

  Runtime& rt = Runtime::current();
  std::string name = "Object";
  c.field = where + ".name";
  if (node.contains("name")) FieldTraits<std::string>::load(name, node["name"], c);
  std::string here = where.empty() ? name : where + "/" + name;

  Object* o = into;
  if (!o && node.contains("template")) {
    std::string path;
    c.field = here + ".template";
    FieldTraits<std::string>::load(path, node["template"], c);
    Object* from = nullptr;
    try {
      from = &AssetCatalogue::get().templateAt(path);
    } catch (const DataError& e) {
      c.fail(e.what());
    }
    o = rt.copyAsTemplate(*from, parent);
    // Without a "name" the copy is left with the name it came with, not given the default
    // "Object".
    if (node.contains("name")) o->setName(name);
  } else if (!o) {
    o = rt.createTemplate(name, parent);
  }

  // Starting from the object's present values lets the setters below run unconditionally: for a
  // template copy or an inherited child, a key the node leaves out writes back what was there.
  bool active = o->activeSelf();
  Vec3 position = o->localPosition(), scale = o->localScale();
  Quat rotation = o->localRotation();
  std::string tag = o->tag();
  read(node, "active", active, c);
  read(node, "position", position, c);
  if (!withinAnyWorld(position)) {
    c.field = here + ".position";
    c.fail(node["position"].dump() + " is no place in a world (at most " + std::to_string(farthestPlace) +
           " m from the origin on each axis)");
  }
  read(node, "rotation", rotation, c);
  read(node, "scale", scale, c);
  read(node, "tag", tag, c);
  o->setActive(active);
  o->setLocalPosition(position);
  o->setLocalRotation(rotation);
  o->setLocalScale(scale);
  o->setTag(tag);
  if (node.contains("layer")) {
    const Json& l = node["layer"];
    c.field = here + ".layer";
    // Checked before narrowing to int, or 4294967304 would wrap round to 8 and pass as a layer. A
    // number with a fraction part, even 8.0, is no integer here and ends as -1, which is refused
    // below.
    bool number = l.is_number_integer() && std::in_range<int>(l.get<std::int64_t>());
    int layer = l.is_string() ? Layers::nameToLayer(l.get<std::string>()) : number ? static_cast<int>(l.get<std::int64_t>()) : -1;
    if (layer < 0 || layer >= Layers::count) c.fail("unknown layer " + l.dump());
    o->setLayer(layer);
  }

  if (node.contains("components")) {
    const Json& list = node["components"];
    c.field = here + ".components";
    if (!list.is_array()) c.fail("expected a list");
    // Only what the template brought is overridden: a node may list several shapes of one kind.
    const std::size_t inherited = o->behaviours().size();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& comp = list[i];
      c.field = here + ".components[" + std::to_string(i) + "]";
      if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string())
        c.fail("a component needs a \"type\"");
      std::string type = comp["type"].get<std::string>();
      const TypeInfo* info = Registry::global().find(type);
      if (!info || !info->makeBehaviour) c.fail("unknown component type \"" + type + "\"");
      // On a copy of a template, a listed type that is already there is overridden in place.
      Behaviour* target = nullptr;
      // The exact class must match, so an inherited subclass of the listed type is left alone and
      // a new component is added.
      for (std::size_t k = 0; k < inherited; ++k)
        if (const auto& b = o->behaviours()[k]; std::type_index(typeid(*b)) == info->type) {
          target = b.get();
          break;
        }
      if (!target) {
        auto made = info->makeBehaviour();
        // The raw pointer is taken first because the object owns the component after the move.
        target = made.get();
        o->addBehaviour(std::move(made));
      }
      c.field = here + " > " + type;
      loadFields(info->fields, target, comp, c, {"type", "enabled"});
      // "enabled" is set apart from the type's own fields; when it is missing, an inherited
      // component stays as the template had it.
      if (comp.contains("enabled")) {
        bool enabled = true;
        read(comp, "enabled", enabled, c);
        target->setEnabled(enabled);
      }
    }
  }

  if (node.contains("children")) {
    const Json& list = node["children"];
    c.field = here + ".children";
    if (!list.is_array()) c.fail("expected a list");
    // On a copy of a template, a child node without a template of its own that names a child the copy
    // brought edits that child, so a variant can change a part deep in the tree it starts from.
    const std::vector<Object*> inherited = o->children();
    for (const Json& child : list) {
      Object* same = nullptr;
      // A child with its own "template" is always a new object, even when its name matches an
      // inherited one. Among inherited children of equal name the first is taken.
      if (child.is_object() && !child.contains("template") && child.contains("name") && child["name"].is_string())
        for (Object* k : inherited)
          if (k->name() == child["name"].get<std::string>()) {
            same = k;
            break;
          }
      children.push_back({&child, o, here, same});
    }
  }
  return o;
}

}  // namespace

// What is needed only while reading. It is dropped when the build succeeds or fails, so a null
// `reading_` means there is nothing left to read. `children` is kept between nodes merely to reuse
// its memory.
struct TemplateBuild::Reading {
  TreeContext context;
  std::vector<NodeToRead> toRead;  // the next node last
  std::vector<NodeToRead> children;
};

TemplateBuild::TemplateBuild(const Json& node, const std::string& file, Object* parent)
    : reading_(std::make_unique<Reading>()) {
  reading_->context.file = file;
  // Only queues the root; nothing is made or checked until step is called.
  reading_->toRead.push_back({&node, parent, "", nullptr});
}

TemplateBuild::~TemplateBuild() {
  // take empties `root_`, so a tree that was handed over is not destroyed here.
  if (root_) Runtime::current().destroyImmediate(root_.get());
}

// The budget counts JSON nodes, not objects: a node that copies a large template still costs one.
// The call that reads the last node also resolves all the references, so it can take longer than
// the others.
bool TemplateBuild::step(std::size_t budget) {
  if (!reading_) return true;
  Reading& r = *reading_;
  try {
    for (std::size_t n = 0; n < budget && !r.toRead.empty(); ++n) {
      NodeToRead next = std::move(r.toRead.back());
      r.toRead.pop_back();
      r.children.clear();
      Object* o = loadNode(*next.node, next.parent, next.where, r.context, next.into, r.children);
      // The count is tested rather than `root_`, which also reads as empty once the tree has been
      // destroyed; a later child must not then be taken for the root.
      if (nodesRead_ == 0) root_ = o;
      ++nodesRead_;
      // depth first, in the file's order, as a recursive read would make them
      r.toRead.insert(r.toRead.end(), std::make_move_iterator(r.children.rbegin()),
                      std::make_move_iterator(r.children.rend()));
    }
    if (!r.toRead.empty()) return false;
    if (!root_) throw MissingReferenceError("the tree being read was destroyed");
    r.context.resolve(*root_);
  } catch (...) {
    reading_.reset();
    // Destroying the root takes along everything read so far; `root_` is then cleared so that the
    // destructor finds nothing to do.
    if (root_) Runtime::current().destroyImmediate(root_.get());
    root_ = nullptr;
    throw;
  }
  reading_.reset();
  return true;
}

// Meant for after step has returned true; a second call returns null.
Object* TemplateBuild::take() {
  Object* root = root_.get();
  root_ = nullptr;
  return root;
}

Object* ObjectLoader::buildTemplate(const Json& node, const std::string& file, Object* parent) {
  TemplateBuild build(node, file, parent);
  // With this budget a single step either finishes the tree or throws, so take never sees a
  // partial one.
  build.step(SIZE_MAX);
  return build.take();
}

Object* ObjectLoader::build(const Json& node, const std::string& file, Object* parent) {
  // Built without the parent, which is given to the live copy instead; the template serves only as
  // its source and is destroyed straight after.
  Object* templ = buildTemplate(node, file);
  Object* live = Runtime::current().instantiate(*templ, parent);
  Runtime::current().destroyImmediate(templ);
  return live;
}

}  // namespace engine
