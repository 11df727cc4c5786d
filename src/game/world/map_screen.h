#pragma once
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/terrain.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

// The map on M: the terrain seen from above with its water, roads and buildings, and the player's
// place and facing. While it is open the pointer is free and the view does not turn.
class MapScreen : public engine::Behaviour {
 public:
  static constexpr int pixels = 512;

  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::ui::Image> mapImage;
  engine::Ref<engine::ui::RectTransform> playerMarker;
  engine::Ref<engine::ui::RectTransform> facingMarker;
  engine::Ref<engine::Terrain> terrain;
  engine::Ref<engine::Object> water;
  engine::Ref<engine::Object> roads;      // its grandchildren are road segments
  engine::Ref<engine::Object> buildings;  // each child has a Floor

  template <class R>
  static void reflect(R& r) {
    r.field("canvas", &MapScreen::canvas)
        .field("mapImage", &MapScreen::mapImage)
        .field("playerMarker", &MapScreen::playerMarker)
        .field("facingMarker", &MapScreen::facingMarker)
        .field("terrain", &MapScreen::terrain)
        .field("water", &MapScreen::water)
        .field("roads", &MapScreen::roads)
        .field("buildings", &MapScreen::buildings);
  }

  void start() override;
  void update() override;
  bool isOpen() const { return open_; }
  void setOpen(bool open);
  // The picture of the map, top row north; made on the first frame.
  const std::shared_ptr<engine::Texture>& picture() const { return picture_; }

 private:
  void paint();
  void paintBox(const engine::Object& box, Color colour);
  void placeMarkers();

  std::shared_ptr<engine::Texture> picture_;
  bool open_ = false;
};
