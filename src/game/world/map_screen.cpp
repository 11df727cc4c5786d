/*
 * Builds a top-down picture of the terrain in layers and places the player's markers over it.
 * start makes the texture, and update shades some rows each frame until the last one, when
 * paintPlaces adds roads, buildings and spawn points and saves the result in ground_. Opening the
 * map finishes any rows left, then paintVehicles restores ground_ and draws the vehicles noticed
 * so far. The markers are separate UI elements, moved each frame while the map is open, so they
 * need no repainting.
 */
#include "game/world/map_screen.h"

#include <algorithm>
#include <cmath>

#include "common/mathf.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/sprite.h"
#include "game/player/bindings.h"
#include "game/player/player_controller.h"
#include "game/player/pointer.h"
#include "game/vehicles/vehicle_manager.h"

namespace {

const Color deepWater{0.12f, 0.26f, 0.42f, 1}, shallowWater{0.25f, 0.45f, 0.62f, 1};
const Color lowland{0.36f, 0.55f, 0.27f, 1}, upland{0.55f, 0.53f, 0.36f, 1};
const Color roadColour{0.22f, 0.22f, 0.23f, 1};

// Whether a point lies on the footprint of a box (unit box scaled and turned about y), widened by `margin`.
bool onFootprint(const engine::Object& box, Vec3 p, float margin) {
  // The offset from the centre is measured along the box's own two axes, flattened to the ground,
  // and compared with half its size: a box 10 wide reaches 5 to each side, plus the margin. The
  // axes are normalised again because dropping y shortens those of a tilted box.
  Vec3 centre = box.position(), scale = box.lossyScale(), right = box.right(), forward = box.forward();
  right.y = forward.y = 0;
  Vec3 d{p.x - centre.x, 0, p.z - centre.z};
  return std::abs(Vec3::dot(d, right.normalized())) <= scale.x / 2 + margin &&
         std::abs(Vec3::dot(d, forward.normalized())) <= scale.z / 2 + margin;
}

}  // namespace

void MapScreen::start() {
  picture_ = std::make_shared<engine::Texture>(pixels, pixels);
  setOpen(false);
}

void MapScreen::update() {
  // At 32 rows a frame the 512 rows take 16 frames, unless the map is opened sooner.
  if (!painted()) shadeRows(rowsPerFrame);
  // Runs with the map closed too, since vehicles are met while travelling.
  noticeVehicles();
  engine::Input& input = engine::Runtime::current().service<engine::Input>();
  if (input.getControlDown(Bindings::key(Action::map)) || input.getControlDown(Bindings::pad(Action::map))) setOpen(!open_);
  if (open_) placeMarkers();
}

void MapScreen::setOpen(bool open) {
  open_ = open;
  if (open) {
    // The count is capped at the rows left, so this completes the picture whatever has been done.
    // It must come before paintVehicles, which needs the ground_ saved at the end of shading.
    shadeRows(pixels);
    paintVehicles();
  }
  if (canvas) canvas->setEnabled(open);
  setPointerFree(open);
}

// Heights shaded by a light from the north-west so the hills show, water by its depth, a few rows a
// frame while the world loads; then the roads and the buildings on top.
void MapScreen::shadeRows(int count) {
  // Leaving once painted also means paintPlaces runs a single time, before any vehicle is drawn
  // into the picture.
  if (!picture_ || painted()) return;
  if (terrain) {
    const engine::Terrain& t = *terrain;
    Vec3 corner = t.object().position();
    // Without water the level lies far below any terrain, so no pixel is coloured as water.
    float waterLevel = water ? water->position().y : -1e9f;
    // World units per pixel. It is taken from size.x and used for both axes, so the picture fits a
    // square terrain.
    float metre = t.size.x / pixels;
    for (int end = std::min(pixels, shadedRows_ + count); shadedRows_ < end; ++shadedRows_)
      for (int px = 0, py = shadedRows_; px < pixels; ++px) {
        // The half steps sample the middle of a pixel, and z runs backwards because row 0 is
        // north. On a 1024 unit terrain with its corner at the origin, pixel (0, 0) samples x 1, z
        // 1023.
        Vec3 p{corner.x + (static_cast<float>(px) + 0.5f) * metre, 0, corner.z + t.size.z - (static_cast<float>(py) + 0.5f) * metre};
        float h = t.sampleHeight(p);
        Color c;
        if (h < waterLevel) {
          // The depth is spread over 4 units, so water 2 units deep gets the colour halfway
          // between the two.
          c = Color::lerp(shallowWater, deepWater, (waterLevel - h) / 4);
        } else {
          float dx = t.sampleHeight(p + Vec3{metre, 0, 0}) - t.sampleHeight(p - Vec3{metre, 0, 0});
          float dz = t.sampleHeight(p + Vec3{0, 0, metre}) - t.sampleHeight(p - Vec3{0, 0, metre});
          // Flat ground keeps a shade of 1, and the clamp stops cliffs from turning black or
          // glaring.
          float shade = std::clamp(1.0f + (dz - dx) * 0.35f, 0.6f, 1.3f);
          // The factor 1.6 brings the full upland colour at 62.5 percent of the terrain's height.
          // The minimum of 1 avoids dividing by zero on a terrain without height.
          c = Color::lerp(lowland, upland, (h - corner.y) / std::max(t.size.y, 1.0f) * 1.6f) * shade;
          c.a = 1;
        }
        picture_->setPixel(px, py, c);
      }
  } else {
    // With no terrain there is nothing to shade, so the rows are marked done and update stops
    // asking.
    shadedRows_ = pixels;
  }
  if (painted()) paintPlaces();
}

void MapScreen::paintPlaces() {
  // Later layers cover earlier ones: buildings go over roads, and spawn points over both.
  if (roads)
    for (engine::Object* road : roads->children())
      for (engine::Object* segment : road->children()) paintBox(*segment, roadColour);
  if (buildings)
    for (engine::Object* building : buildings->children())
      if (engine::Object* floor = building->find("Floor")) paintBox(*floor, colourOf(*building));
  if (spawnPoints)
    for (engine::Object* point : spawnPoints->children()) paintDot(point->position(), 3, spawnPointColour);
  ground_.assign(static_cast<std::size_t>(pixels) * pixels, Color{});
  for (int py = 0; py < pixels; ++py)
    for (int px = 0; px < pixels; ++px) ground_[static_cast<std::size_t>(py) * pixels + px] = picture_->pixel(px, py);
  picture_->touch();
  // The image receives the picture only here, so a half shaded map is not shown.
  if (mapImage) mapImage->sprite = engine::ui::Sprite::fromTexture(picture_);
}

Color MapScreen::colourOf(const engine::Object& building) const {
  // The first matching prefix wins, so a longer prefix must be listed before a shorter one it
  // begins with.
  for (const MapBuildingKind& kind : buildingKinds)
    if (building.name().starts_with(kind.prefix)) return kind.colour;
  return otherBuildingColour;
}

// Height is ignored, and a building without a Floor is passed over. If floors overlap, the first
// child is returned.
const engine::Object* MapScreen::buildingAt(Vec3 point) const {
  if (!buildings) return nullptr;
  for (engine::Object* building : buildings->children())
    if (engine::Object* floor = building->find("Floor"); floor && onFootprint(*floor, point, 0)) return building;
  return nullptr;
}

// The vehicles the player has come near stay on the map.
void MapScreen::noticeVehicles() {
  if (!vehicleManager::instance || !playerController::instance) return;
  Vec3 p = playerController::instance->object().position();
  // The range test comes before the search through the seen list, which keeps a vehicle from being
  // added twice.
  for (const auto& vehicle : vehicleManager::instance->allVehicles)
    if (vehicle && Vec3::distance(vehicle->position(), p) < vehicleSightRange &&
        std::find(seenVehicles_.begin(), seenVehicles_.end(), vehicle) == seenVehicles_.end())
      seenVehicles_.push_back(vehicle);
}

void MapScreen::paintVehicles() {
  if (!picture_ || ground_.empty()) return;
  // Putting the saved ground back wipes the dots of the last opening, so a vehicle that has moved
  // leaves no trace.
  for (int py = 0; py < pixels; ++py)
    for (int px = 0; px < pixels; ++px) picture_->setPixel(px, py, ground_[static_cast<std::size_t>(py) * pixels + px]);
  // Vehicles that no longer exist are dropped first, because the loop below dereferences each
  // entry.
  std::erase_if(seenVehicles_, [](const engine::Ref<engine::Object>& v) { return !v; });
  for (const auto& vehicle : seenVehicles_) paintDot(vehicle->position(), 4, vehicleColour);
  picture_->touch();
}

// Paints a square of 2 * radius + 1 pixels a side, cut off at the picture's edges; a point far
// enough outside draws nothing. On a 1024 unit terrain with its corner at the origin, x 100, z
// 1000 lands on column 50, row 12.
void MapScreen::paintDot(Vec3 at, int radius, Color colour) {
  if (!terrain) return;
  const engine::Terrain& t = *terrain;
  Vec3 corner = t.object().position();
  float metre = t.size.x / pixels;
  int cx = static_cast<int>((at.x - corner.x) / metre), cy = static_cast<int>((corner.z + t.size.z - at.z) / metre);
  for (int py = std::max(0, cy - radius); py <= std::min(pixels - 1, cy + radius); ++py)
    for (int px = std::max(0, cx - radius); px <= std::min(pixels - 1, cx + radius); ++px) picture_->setPixel(px, py, colour);
}

// The footprint of a box filled in.
void MapScreen::paintBox(const engine::Object& box, Color colour) {
  if (!terrain) return;
  const engine::Terrain& t = *terrain;
  Vec3 corner = t.object().position(), centre = box.position(), scale = box.lossyScale();
  // Half the diagonal encloses the box however it is turned, so only that window of pixels is
  // tested: a 6 by 8 box reaches 5 units.
  float reach = std::hypot(scale.x, scale.z) / 2, metre = t.size.x / pixels;
  int x0 = static_cast<int>((centre.x - reach - corner.x) / metre), x1 = static_cast<int>((centre.x + reach - corner.x) / metre);
  int y0 = static_cast<int>((corner.z + t.size.z - centre.z - reach) / metre),
      y1 = static_cast<int>((corner.z + t.size.z - centre.z + reach) / metre);
  for (int py = std::max(0, y0); py <= std::min(pixels - 1, y1); ++py)
    for (int px = std::max(0, x0); px <= std::min(pixels - 1, x1); ++px) {
      Vec3 p{corner.x + (static_cast<float>(px) + 0.5f) * metre, 0, corner.z + t.size.z - (static_cast<float>(py) + 0.5f) * metre};
      // The half pixel margin keeps a road narrower than a pixel from slipping between the sampled
      // centres.
      if (onFootprint(box, p, metre * 0.5f)) picture_->setPixel(px, py, colour);
    }
}

void MapScreen::placeMarkers() {
  if (!playerController::instance || !terrain || !mapImage) return;
  const engine::Object& player = playerController::instance->object();
  const engine::Terrain& t = *terrain;
  Vec3 corner = t.object().position(), p = player.position();
  auto* area = mapImage->object().get<engine::ui::RectTransform>();
  if (!area) return;
  Vec2 size = area->sizeDelta;
  // The position as a share of the terrain, measured from the image's middle: a quarter of the way
  // across an 800 wide image gives (0.25 - 0.5) * 800 = -200. Here z is not flipped, as y grows
  // towards the top of the map.
  Vec2 at{((p.x - corner.x) / t.size.x - 0.5f) * size.x + area->anchoredPosition.x,
          ((p.z - corner.z) / t.size.z - 0.5f) * size.y + area->anchoredPosition.y};
  // Zero when facing north along +z and 90 when facing east along +x. Only the facing marker turns
  // with it; the player marker keeps its fixed 45 degrees.
  float yaw = std::atan2(player.forward().x, player.forward().z) * mathf::rad2deg;
  if (playerMarker) {
    playerMarker->anchoredPosition = at;
    playerMarker->object().setLocalEulerAngles({0, 0, 45});
  }
  if (facingMarker) {
    facingMarker->anchoredPosition = at;
    facingMarker->object().setLocalEulerAngles({0, 0, -yaw});
  }
}
