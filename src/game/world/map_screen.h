#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/terrain.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

// How the map colours one kind of building: those whose name begins with `prefix`.
struct MapBuildingKind {
  std::string prefix;
  Color colour;

  template <class R>
  static void reflect(R& r) {
    r.field("prefix", &MapBuildingKind::prefix).field("colour", &MapBuildingKind::colour);
  }
};

// The map on M: the terrain seen from above with its water, roads, buildings by kind and spawn points,
// the vehicles the player has come near, and the player's place and facing; a legend beside it says
// which colour is what. While it is open the pointer is free and the view does not turn.
class MapScreen : public engine::Behaviour {
 public:
  static constexpr int pixels = 512;
  // Shading the whole picture at once would hold up the world's first frame by some 60 ms.
  static constexpr int rowsPerFrame = 32;
  static constexpr float vehicleSightRange = 80;

  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::ui::Image> mapImage;
  engine::Ref<engine::ui::RectTransform> playerMarker;
  engine::Ref<engine::ui::RectTransform> facingMarker;
  engine::Ref<engine::Terrain> terrain;
  engine::Ref<engine::Object> water;
  engine::Ref<engine::Object> roads;      // its grandchildren are road segments
  engine::Ref<engine::Object> buildings;  // each child has a Floor
  engine::Ref<engine::Object> spawnPoints;  // its children
  std::vector<MapBuildingKind> buildingKinds;
  Color otherBuildingColour{0.78f, 0.42f, 0.3f, 1};
  Color spawnPointColour{0.3f, 1, 0.4f, 1};
  Color vehicleColour{0.2f, 0.9f, 0.95f, 1};

  template <class R>
  static void reflect(R& r) {
    r.field("canvas", &MapScreen::canvas)
        .field("mapImage", &MapScreen::mapImage)
        .field("playerMarker", &MapScreen::playerMarker)
        .field("facingMarker", &MapScreen::facingMarker)
        .field("terrain", &MapScreen::terrain)
        .field("water", &MapScreen::water)
        .field("roads", &MapScreen::roads)
        .field("buildings", &MapScreen::buildings)
        .field("spawnPoints", &MapScreen::spawnPoints)
        .field("buildingKinds", &MapScreen::buildingKinds)
        .field("otherBuildingColour", &MapScreen::otherBuildingColour)
        .field("spawnPointColour", &MapScreen::spawnPointColour)
        .field("vehicleColour", &MapScreen::vehicleColour);
  }

  void start() override;
  void update() override;
  bool isOpen() const { return open_; }
  void setOpen(bool open);
  // The picture of the map, top row north; made over the first frames, and whole once the map was opened.
  const std::shared_ptr<engine::Texture>& picture() const { return picture_; }
  // The building whose floor is under this point, if any.
  const engine::Object* buildingAt(Vec3 point) const;
  int vehiclesSeen() const { return static_cast<int>(seenVehicles_.size()); }

 private:
  bool painted() const { return shadedRows_ >= pixels; }
  void shadeRows(int count);
  void paintPlaces();
  void paintBox(const engine::Object& box, Color colour);
  void paintDot(Vec3 at, int radius, Color colour);
  void paintVehicles();
  void noticeVehicles();
  Color colourOf(const engine::Object& building) const;
  void placeMarkers();

  std::shared_ptr<engine::Texture> picture_;
  int shadedRows_ = 0;
  std::vector<Color> ground_;  // the picture without the vehicles, to paint them afresh on opening
  std::vector<engine::Ref<engine::Object>> seenVehicles_;
  bool open_ = false;
};
