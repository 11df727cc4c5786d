#include "game/world/map_screen.h"

#include <algorithm>
#include <cmath>

#include "common/mathf.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/sprite.h"
#include "game/player/player_controller.h"
#include "game/player/pointer.h"

namespace {

const Color deepWater{0.12f, 0.26f, 0.42f, 1}, shallowWater{0.25f, 0.45f, 0.62f, 1};
const Color lowland{0.36f, 0.55f, 0.27f, 1}, upland{0.55f, 0.53f, 0.36f, 1};
const Color roadColour{0.22f, 0.22f, 0.23f, 1}, buildingColour{0.78f, 0.42f, 0.3f, 1};

}  // namespace

void MapScreen::start() {
  paint();
  setOpen(false);
}

void MapScreen::update() {
  engine::Input& input = engine::Input::current();
  if (input.getKeyDown(engine::Key::M)) setOpen(!open_);
  if (open_) placeMarkers();
}

void MapScreen::setOpen(bool open) {
  open_ = open;
  if (canvas) canvas->setEnabled(open);
  setPointerFree(open);
}

// Heights shaded by a light from the north-west so the hills show, water by its depth, then the
// roads and the buildings on top.
void MapScreen::paint() {
  picture_ = std::make_shared<engine::Texture>(pixels, pixels);
  if (terrain) {
    const engine::Terrain& t = *terrain;
    Vec3 corner = t.object().position();
    float waterLevel = water ? water->position().y : -1e9f;
    float metre = t.size.x / pixels;
    for (int py = 0; py < pixels; ++py)
      for (int px = 0; px < pixels; ++px) {
        Vec3 p{corner.x + (static_cast<float>(px) + 0.5f) * metre, 0, corner.z + t.size.z - (static_cast<float>(py) + 0.5f) * metre};
        float h = t.sampleHeight(p);
        Color c;
        if (h < waterLevel) {
          c = Color::lerp(shallowWater, deepWater, (waterLevel - h) / 4);
        } else {
          float dx = t.sampleHeight(p + Vec3{metre, 0, 0}) - t.sampleHeight(p - Vec3{metre, 0, 0});
          float dz = t.sampleHeight(p + Vec3{0, 0, metre}) - t.sampleHeight(p - Vec3{0, 0, metre});
          float shade = std::clamp(1.0f + (dz - dx) * 0.35f, 0.6f, 1.3f);
          c = Color::lerp(lowland, upland, (h - corner.y) / std::max(t.size.y, 1.0f) * 1.6f) * shade;
          c.a = 1;
        }
        picture_->setPixel(px, py, c);
      }
  }
  if (roads)
    for (engine::Object* road : roads->children())
      for (engine::Object* segment : road->children()) paintBox(*segment, roadColour);
  if (buildings)
    for (engine::Object* building : buildings->children())
      if (engine::Object* floor = building->find("Floor")) paintBox(*floor, buildingColour);
  picture_->touch();
  if (mapImage) mapImage->sprite = engine::ui::Sprite::fromTexture(picture_);
}

// The footprint of a box (unit box scaled and turned about y) filled in.
void MapScreen::paintBox(const engine::Object& box, Color colour) {
  if (!terrain) return;
  const engine::Terrain& t = *terrain;
  Vec3 corner = t.object().position(), centre = box.position(), scale = box.lossyScale();
  Vec3 right = box.right(), forward = box.forward();
  right.y = forward.y = 0;
  right = right.normalized();
  forward = forward.normalized();
  float reach = std::hypot(scale.x, scale.z) / 2, metre = t.size.x / pixels;
  int x0 = static_cast<int>((centre.x - reach - corner.x) / metre), x1 = static_cast<int>((centre.x + reach - corner.x) / metre);
  int y0 = static_cast<int>((corner.z + t.size.z - centre.z - reach) / metre),
      y1 = static_cast<int>((corner.z + t.size.z - centre.z + reach) / metre);
  for (int py = std::max(0, y0); py <= std::min(pixels - 1, y1); ++py)
    for (int px = std::max(0, x0); px <= std::min(pixels - 1, x1); ++px) {
      Vec3 p{corner.x + (static_cast<float>(px) + 0.5f) * metre, 0, corner.z + t.size.z - (static_cast<float>(py) + 0.5f) * metre};
      Vec3 d = p - Vec3{centre.x, 0, centre.z};
      if (std::abs(Vec3::dot(d, right)) <= scale.x / 2 + metre * 0.5f && std::abs(Vec3::dot(d, forward)) <= scale.z / 2 + metre * 0.5f)
        picture_->setPixel(px, py, colour);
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
  Vec2 at{((p.x - corner.x) / t.size.x - 0.5f) * size.x + area->anchoredPosition.x,
          ((p.z - corner.z) / t.size.z - 0.5f) * size.y + area->anchoredPosition.y};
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
