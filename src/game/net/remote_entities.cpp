#include "game/net/remote_entities.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/net/animation_state.h"
#include "game/player/local_parts.h"
#include "game/player/player_controller.h"
#include "game/zombies/zombie_outfit.h"
#include "game/zombies/zombie_pose.h"

namespace {

constexpr float nameHeight = 2.5f;  // metres above a player's feet
constexpr float nameFontSize = 16;
constexpr Vec2 nameBox{240, 24};

// What a stand-in keeps: what it looks like and the shapes that stand in the way. Everything else
// decides or acts, and the server does that.
bool onlyShows(const engine::Behaviour& b) {
  // Solid colliders stay, so that players and shots still meet the shape; triggers go, as they
  // exist to set something off.
  if (const auto* shape = dynamic_cast<const engine::Collider*>(&b)) return !shape->isTrigger();
  return dynamic_cast<const engine::MeshFilter*>(&b) || dynamic_cast<const engine::MeshRenderer*>(&b) ||
         dynamic_cast<const engine::Animator*>(&b) || dynamic_cast<const engine::Rigidbody*>(&b) ||
         dynamic_cast<const engine::Light*>(&b) || dynamic_cast<const ZombiePose*>(&b) ||
         dynamic_cast<const ZombieOutfit*>(&b);
}

void makeInert(engine::Object& standIn) {
  std::vector<engine::Behaviour*> doers;
  for (engine::Behaviour* b : standIn.getAllInChildren<engine::Behaviour>(true))
    if (!onlyShows(*b)) doers.push_back(b);
  // The doers are gathered first and destroyed after, so that the walk over the hierarchy does not
  // run while it changes.
  for (engine::Behaviour* b : doers) engine::destroy(b);
  // Forces and gravity do not move a kinematic body, so the poses set by update hold.
  for (engine::Rigidbody* body : standIn.getAllInChildren<engine::Rigidbody>(true)) body->isKinematic = true;
}

bool upright(EntityKind kind) { return kind == EntityKind::Player || kind == EntityKind::Zombie; }

Quat rotationOf(EntityKind kind, const EntityPose& pose, bool dead) {
  // Players and zombies drop the pitch and roll they were sent and turn by yaw alone; other kinds
  // use all three angles.
  if (!upright(kind)) return Quat::euler(pose.pitch, pose.yaw, pose.roll);
  // The living stand; the dead lie on their backs where they fell.
  return Quat::euler(dead ? -90.0f : 0.0f, pose.yaw, 0);
}

bool sameAnimation(const EntityState& a, const EntityState& b) {
  return a.animationState == b.animationState && a.animationParameters == b.animationParameters;
}

// The camera the scene is seen through: the frontmost that draws the whole picture.
const engine::Camera* viewingCamera() {
  // A camera that clears only depth draws over another's picture, so it is passed over. Of the
  // rest the greatest depth wins, and the result is null when none is active.
  const engine::Camera* best = nullptr;
  for (const engine::Camera* c : engine::Runtime::current().findAll<engine::Camera>())
    if (c->isActiveAndEnabled() && c->clearFlags != engine::CameraClear::DepthOnly && (!best || c->depth > best->depth))
      best = c;
  return best;
}

}  // namespace

RemoteEntities::RemoteEntities() = default;

RemoteEntities::~RemoteEntities() {
  for (auto& [id, shown] : shown_)
    if (shown.object) engine::destroy(shown.object.get());
  if (holder_) engine::destroy(holder_.get());
  if (labels_) engine::destroy(labels_.get());
}

engine::Object* RemoteEntities::standIn(std::uint32_t id) const {
  auto it = shown_.find(id);
  return it == shown_.end() ? nullptr : it->second.object.get();
}

void RemoteEntities::onSnapshot(const SnapshotMessage& snapshot, const ReplicaView& view) {
  // Ticks are turned into seconds, the unit in which update advances the interpolation.
  interpolation_.add(static_cast<double>(snapshot.tick) / serverTicksPerSecond, view);
  newest_ = view;
}

std::vector<RemoteEntities::Seen> RemoteEntities::seen() const {
  std::vector<Seen> out;
  for (const auto& [id, shown] : shown_) {
    if (!shown.object) continue;
    auto name = names_.find(id);
    out.push_back({id, shown.state.kind, shown.object->position(), name == names_.end() ? "" : name->second});
  }
  return out;
}

void RemoteEntities::setName(std::uint32_t id, const std::string& name) {
  if (auto known = names_.find(id); known != names_.end() && known->second == name) return;
  names_[id] = name;
  if (auto it = shown_.find(id); it != shown_.end() && it->second.label) it->second.label->text = name;
}

engine::Object& RemoteEntities::holder() {
  if (!holder_) {
    engine::Object* room = engine::Runtime::current().create("Arriving stand-ins");
    // Copies are made under this inactive object, so that their behaviours do not come to life
    // before makeInert has removed them.
    room->setActive(false);
    holder_ = room;
  }
  return *holder_;
}

void RemoteEntities::make(std::uint32_t id, const EntityState& state) {
  const engine::Object* original = archetypes_.templateOf(state.kind, state.archetype);
  // Nothing is entered in shown_, so update tries again for as long as the entity stays in
  // newest_.
  if (!original) return;  // nothing this content can show
  engine::Object* made = engine::instantiate(*original, &holder());
  Shown shown;
  if (state.kind == EntityKind::Player) {
    stripLocalParts(*made);
    // Seen from outside, a player is its whole figure, not the arms its own view shows.
    if (engine::Object* figure = made->find("Gfx/Body/Figure")) figure->setActive(true);
    if (engine::Object* arms = made->find("Gfx/UpperTorso")) arms->setActive(false);
    // The animator has to be taken from the controller now, because makeInert destroys the
    // controller.
    if (const auto* player = made->get<playerController>()) shown.animator = player->legsAnim;
  } else {
    shown.animator = made->get<engine::Animator>();
  }
  makeInert(*made);
  made->setParent(nullptr);
  shown.object = made;
  if (state.kind == EntityKind::Player) {
    // One canvas, made with the first player and stretched over the screen by its anchors, carries
    // all the names.
    if (!labels_) {
      engine::Object* canvas = engine::Runtime::current().create("Player names");
      canvas->add<engine::ui::Canvas>();
      auto* whole = canvas->add<engine::ui::RectTransform>();
      whole->anchorMin = {0, 0};
      whole->anchorMax = {1, 1};
      whole->sizeDelta = {0, 0};
      labels_ = canvas;
    }
    engine::Object* tag = engine::Runtime::current().create("Name", labels_.get());
    auto* box = tag->add<engine::ui::RectTransform>();
    // Both anchors sit in one corner, so the position written by placeLabels is counted from
    // there.
    box->anchorMin = box->anchorMax = {0, 0};
    box->sizeDelta = nameBox;
    auto* text = tag->add<engine::ui::Text>();
    text->richText = false;  // a name is shown as typed, never read as markup
    text->fontSize = nameFontSize;
    text->alignment = engine::ui::TextAnchor::LowerCenter;
    text->horizontalOverflow = engine::ui::HorizontalWrap::Overflow;
    auto name = names_.find(id);
    text->text = name == names_.end() ? "" : name->second;
    shown.label = text;
  }
  auto [at, added] = shown_.emplace(id, std::move(shown));
  at->second.state = EntityState{};
  at->second.state.animationState = 0xff;  // so the first state is applied
  apply(at->second, state);
}

void RemoteEntities::apply(Shown& shown, const EntityState& state) {
  const bool dead = state.health == 0;
  if (shown.animator) {
    // A health byte of 0 means dead: the animator stops, and update lays the figure down by
    // rotation instead.
    shown.animator->setEnabled(!dead);
    if (!dead && !sameAnimation(shown.state, state)) applyAnimation(*shown.animator, state);
  }
  // Stored last, because the comparison above needs the state applied before this one.
  shown.state = state;
}

void RemoteEntities::update(float seconds) {
  interpolation_.advance(seconds);
  for (auto it = shown_.begin(); it != shown_.end();) {
    if (newest_.count(it->first) && it->second.object) {
      ++it;
      continue;
    }
    if (it->second.object) engine::destroy(it->second.object.get());
    if (it->second.label) engine::destroy(&it->second.label->object());
    it = shown_.erase(it);
  }
  for (const auto& [id, state] : newest_) {
    auto it = shown_.find(id);
    if (it == shown_.end()) make(id, state);
    else apply(it->second, state);
  }
  for (auto& [id, shown] : shown_) {
    std::optional<EntityPose> pose = interpolation_.pose(id);
    if (!pose) continue;
    shown.object->setPositionAndRotation(pose->position, rotationOf(shown.state.kind, *pose, shown.state.health == 0));
  }
  placeLabels();
}

void RemoteEntities::placeLabels() {
  if (!labels_) return;
  const engine::Camera* camera = viewingCamera();
  const engine::Input& in = engine::Runtime::current().service<engine::Input>();
  Vec2 screen{static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
  const auto* canvas = labels_->get<engine::ui::Canvas>();
  float factor = canvas ? canvas->scaleFactor(screen) : 1;
  for (auto& [id, shown] : shown_) {
    if (!shown.label) continue;
    engine::Object& tag = shown.label->object();
    bool seen = false;
    // A screen of no height would make the aspect ratio below divide by zero.
    if (camera && screen.y > 0 && factor > 0) {
      Vec3 head = shown.object->position() + Vec3{0, nameHeight, 0};
      engine::Mat4 toClip = camera->projectionMatrix(screen.x / screen.y) * camera->viewMatrix();
      std::array<float, 4> clip = toClip.transform(head.x, head.y, head.z, 1);
      float x = clip[0], y = clip[1], w = clip[3];
      // A point behind the camera has a w of zero or less, and dividing by it would mirror the
      // name onto the screen. The other two tests keep the head within the picture's edges.
      if (w > 0 && std::abs(x) <= w && std::abs(y) <= w) {
        seen = true;
        // Clip coordinates from -1 to 1 become pixels and then canvas units: a head in the middle
        // of a 1920 pixel width at a factor of 1.5 gets (0 + 1) / 2 * 1920 / 1.5 = 640.
        if (auto* box = tag.get<engine::ui::RectTransform>())
          box->anchoredPosition = {(x / w + 1) / 2 * screen.x / factor, (y / w + 1) / 2 * screen.y / factor};
      }
    }
    // A tag that got no position this time is hidden, or it would stay at its last place; so is
    // one whose name is still unknown.
    tag.setActive(seen && !shown.label->text.empty());
  }
}
