#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/ref.h"
#include "game/net/archetypes.h"
#include "game/net/interpolation.h"
#include "game/net/replica_view.h"

namespace engine {
class Animator;
class Object;
namespace ui {
class Text;
}
}  // namespace engine

// What a client draws of the others: a stand-in for every player, zombie and object the server tells it
// of, made from the same template or item, with everything that decides or acts taken out (brains,
// senses, navigation, scripts; bodies kinematic), so it only shows. Stand-ins are drawn 100 ms in the
// past, between the snapshots around that time; one at no health lies dead. Other players carry their
// names over their heads.
class RemoteEntities {
 public:
  // Reads the content of the current runtime, where the stand-ins are made.
  RemoteEntities();
  ~RemoteEntities();
  RemoteEntities(const RemoteEntities&) = delete;
  RemoteEntities& operator=(const RemoteEntities&) = delete;

  // Each snapshot the session applied, with the view it left (`ClientSession::snapshots().view()`).
  void onSnapshot(const SnapshotMessage& snapshot, const ReplicaView& view);
  // Each frame: makes what is new, moves everything to where it is drawn, removes what is gone.
  void update(float seconds);
  // The name shown over player `id`'s head.
  void setName(std::uint32_t id, const std::string& name);

  // The stand-in of `id`, none when it is not shown.
  engine::Object* standIn(std::uint32_t id) const;
  std::size_t count() const { return shown_.size(); }
  // What is shown of one of them, for reports: its kind, where it is drawn, the name over its head.
  struct Seen {
    std::uint32_t id = 0;
    EntityKind kind = EntityKind::Player;
    Vec3 position;
    std::string name;
  };
  std::vector<Seen> seen() const;

 private:
  struct Shown {
    engine::Ref<engine::Object> object;
    EntityState state;  // as last applied
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ui::Text> label;
  };
  void make(std::uint32_t id, const EntityState& state);
  void apply(Shown& shown, const EntityState& state);
  void placeLabels();
  engine::Object& holder();

  Archetypes archetypes_;
  InterpolationBuffer interpolation_;
  ReplicaView newest_;
  std::map<std::uint32_t, Shown> shown_;
  std::map<std::uint32_t, std::string> names_;
  engine::Ref<engine::Object> holder_;  // inactive: a stand-in is stripped here before it wakes
  engine::Ref<engine::Object> labels_;  // the canvas of the names
};
