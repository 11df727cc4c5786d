#pragma once
#include <string>
#include <vector>

#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

// The first minutes' hints, one at a time at the top of the screen, each gone once the player has done
// what it asks. It is on for a new player; it stays off once finished or dismissed (H), and a player who
// leaves half-way picks it up where they left it. The hints are content: their order and words are
// the template's.
class FirstMinutesGuide : public engine::Behaviour {
 public:
  enum class goal { lookAround, walk, openMap, findBuilding, pickUp, openInventory, fight };
  struct Hint {
    goal task = goal::lookAround;
    std::string text;

    template <class R>
    static void reflect(R& r) {
      r.field("task", &Hint::task).field("text", &Hint::text);
    }
  };

  // The setting: the index of the next hint; at or past the last, the guide is off.
  static constexpr const char* preferenceKey = "guideStep";

  engine::Ref<engine::Object> panel;
  engine::Ref<engine::ui::Text> hintText;
  std::vector<Hint> hints;
  float lookDegrees = 90;
  float walkMetres = 8;

  template <class R>
  static void reflect(R& r) {
    r.field("panel", &FirstMinutesGuide::panel)
        .field("hintText", &FirstMinutesGuide::hintText)
        .field("hints", &FirstMinutesGuide::hints)
        .field("lookDegrees", &FirstMinutesGuide::lookDegrees)
        .field("walkMetres", &FirstMinutesGuide::walkMetres);
  }

  void start() override;
  void update() override;
  bool active() const { return step_ >= 0 && step_ < static_cast<int>(hints.size()); }
  int step() const { return step_; }
  // The hint on screen, or empty when the guide is off.
  std::string currentHint() const { return active() ? hints[static_cast<std::size_t>(step_)].text : ""; }
  void dismiss();

 private:
  bool done(goal task);
  void advance();
  void show();

  int step_ = 0;
  float looked_ = 0, lastYaw_ = 0, walked_ = 0, lastShot_ = 0;
  int pickups_ = 0;
  Vec3 lastPosition_;
};

template <>
struct engine::EnumNames<FirstMinutesGuide::goal> {
  static constexpr std::array<std::string_view, 7> names{"lookAround",   "walk",   "openMap",      "findBuilding",
                                                         "pickUp",       "openInventory", "fight"};
};
