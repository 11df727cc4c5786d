#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"

// Shows the advertising banner while its scene is the one loaded.
class BannerAd : public engine::Behaviour {
 public:
  enum class BannerPosition { bottom = 2, top = 4, left = 8, right = 16 };

  std::string currentScene;
  BannerPosition position = BannerPosition::bottom;

  template <class R>
  static void reflect(R& r) {
    r.field("position", &BannerAd::position);
  }

  void awake() override;
  void start() override;

 private:
  void show();
};

// Names by value: the positions are the service's bit values, so the gaps have no name.
template <>
struct engine::EnumNames<BannerAd::BannerPosition> {
  static constexpr std::array<std::string_view, 17> names{"", "", "bottom", "", "top", "", "", "", "left",
                                                          "", "", "", "",       "", "",    "", "right"};
};
