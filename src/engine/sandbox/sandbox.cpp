/*
 * Builds a demo scene in code: a hilly terrain with lit shapes, a campfire and optional crates,
 * and over it a panel whose widgets act on that scene. buildWorld sets the shared render settings
 * and places things by groundAt, which uses the same formula that fills the terrain's samples.
 * buildPanel then creates the widgets and links them to the scene and to each other by listeners.
 */
#include "engine/sandbox/sandbox.h"

#include <cmath>

#include "common/mathf.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/icon.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/render_system.h"
#include "engine/render/terrain.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/stat_bar.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

constexpr float terrainSize = 200;

float hills(float u, float v) {
  // The waves add up to 0.4 either way, so heights stay between 0.1 and 0.9, inside the 0 to 1 a
  // terrain expects.
  return 0.5f + 0.25f * std::sin(u * 9) * std::cos(v * 7) + 0.15f * std::sin(u * 23 + v * 17);
}
// World to terrain coordinates: the terrain is centred on the origin, so x = 0 gives u = 0.5. The
// factor 6 has to match the terrain's size.y, or objects would float or sink.
float groundAt(float x, float z) { return hills(x / terrainSize + 0.5f, z / terrainSize + 0.5f) * 6; }

std::shared_ptr<Material> material(Color c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  return m;
}

Object* shape(const char* name, PrimitiveType type, Vec3 position, Vec3 scale, Color color) {
  Object* o = Runtime::current().create(name);
  o->setPosition(position);
  o->setLocalScale(scale);
  o->add<MeshFilter>()->primitive = type;
  o->add<MeshRenderer>()->materials = {material(color)};
  return o;
}

// Turns its object slowly, so a still screenshot and a live window both show a running frame.
class Spinner : public Behaviour {
 public:
  // Scaled by the frame time: 30 degrees a second, a full turn in 12 seconds at any frame rate.
  void update() override { object().rotate({0, 30 * Time::deltaTime(), 0}); }
};

void buildWorld(int extraObjects) {
  Runtime& rt = Runtime::current();
  RenderSystem& render = rt.service<RenderSystem>();
  render.settings.skybox->setColor("_Tint", {0.35f, 0.55f, 0.9f});
  render.settings.ambientLight = {0.35f, 0.38f, 0.45f};
  render.settings.fogColor = {0.7f, 0.78f, 0.86f};
  render.settings.fogStartDistance = 30;
  render.settings.fogEndDistance = 160;

  Object* sun = rt.create("Sun");
  sun->setEulerAngles({50, -30, 0});
  auto* light = sun->add<Light>();
  light->type = LightType::Directional;
  light->color = {1, 0.95f, 0.85f};
  render.settings.sun = light;

  Object* camera = rt.create("Main Camera");
  camera->setTag("MainCamera");
  camera->setPosition({0, groundAt(0, -12) + 4, -12});
  camera->lookAt({0, groundAt(0, 6) + 1, 6});
  camera->add<Camera>()->fieldOfView = 60;
  camera->add<AudioListener>();

  Object* ground = rt.create("Terrain");
  // A terrain's corner sits at its object's position; moving back by half its size centres it on
  // the origin.
  ground->setPosition({-terrainSize / 2, 0, -terrainSize / 2});
  // The renderer comes before the Terrain, whose rebuild then finds it and keeps this material.
  ground->add<MeshRenderer>()->materials = {material({0.33f, 0.55f, 0.25f})};
  auto* terrain = ground->add<Terrain>();
  // 97 samples make 96 quads a side, or three chunks of 32. The 96 in the loop below is this
  // number less one and must change with it.
  terrain->resolution = 97;
  terrain->size = {terrainSize, 6, terrainSize};
  // Rows run along z, so z is the outer loop: sample (x, z) lands at z * 97 + x.
  for (int z = 0; z < terrain->resolution; ++z)
    for (int x = 0; x < terrain->resolution; ++x)
      terrain->heights.push_back(hills(static_cast<float>(x) / 96, static_cast<float>(z) / 96));
  // The samples were filled after the component was added, so the meshes are made again from them.
  terrain->rebuild();

  rt.create("Post-processing")->add<PostProcessVolume>();

  // The box, sphere and cylinder are lifted by half their height to rest on the ground under their
  // centre: the cylinder is 2 x 1.5 = 3 tall, so by 1.5.
  shape("Box", PrimitiveType::Box, {-4, groundAt(-4, 6) + 1, 6}, {2, 2, 2}, {0.8f, 0.35f, 0.2f})->add<Spinner>();
  shape("Sphere", PrimitiveType::Sphere, {0, groundAt(0, 8) + 1.2f, 8}, {2.4f, 2.4f, 2.4f}, {0.9f, 0.9f, 0.95f});
  shape("Capsule", PrimitiveType::Capsule, {4, groundAt(4, 6) + 2, 6}, {1, 1, 1}, {0.25f, 0.4f, 0.85f});
  shape("Cylinder", PrimitiveType::Cylinder, {8, groundAt(8, 10) + 1.5f, 10}, {1.5f, 1.5f, 1.5f}, {0.85f, 0.75f, 0.3f});

  Object* fire = rt.create("Campfire");
  fire->setPosition({1.5f, groundAt(1.5f, 2) + 0.2f, 2});
  // Emitters fire along their +z; this pitch turns it straight up.
  fire->setEulerAngles({-90, 0, 0});
  auto* sparks = fire->add<ParticleSystem>();
  // At 40 a second and 1.2 seconds each, about 48 sparks are alive at once, well under the default
  // limit of 500.
  sparks->emissionRate = 40;
  sparks->startColor = {1, 0.6f, 0.15f, 1};
  sparks->endColor = {1, 0.2f, 0.05f, 0};
  sparks->startSpeed = 1.5f;
  sparks->startLifetime = 1.2f;
  auto* glow = fire->add<Light>();
  glow->type = LightType::Point;
  glow->color = {1, 0.55f, 0.2f};
  glow->intensity = 2;
  glow->range = 8;
  auto* crackle = fire->add<AudioSource>();
  crackle->clip = AudioClip::synthesize(Waveform::Noise, 0, 1, 0.3f);
  crackle->loop = true;
  crackle->playOnAwake = true;
  crackle->spatialBlend = 1;
  crackle->volume = 0.2f;

  for (int i = 0; i < extraObjects; ++i) {
    // Each crate turns about 137.5 degrees on from the last, and the square root keeps their
    // density roughly even as the spiral widens: crate 0 is 6 from the centre, crate 100 is 19.
    float a = static_cast<float>(i) * 2.39996f, r = 6 + std::sqrt(static_cast<float>(i)) * 1.3f;
    float x = std::cos(a) * r, z = std::sin(a) * r;
    shape("Crate", PrimitiveType::Box, {x, groundAt(x, z) + 0.4f, z}, {0.8f, 0.8f, 0.8f},
          {0.55f + 0.4f * std::sin(a), 0.45f, 0.3f});
  }
}

using namespace ui;

RectTransform* place(Object* o, Vec2 anchor, Vec2 position, Vec2 size) {
  auto* r = o->get<RectTransform>() ? o->get<RectTransform>() : o->add<RectTransform>();
  r->anchorMin = r->anchorMax = anchor;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return r;
}

Text* label(Object* parent, const char* name, const std::string& text, float size, Color color = Color::white()) {
  Object* o = Runtime::current().create(name, parent);
  auto* r = o->add<RectTransform>();
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  // With the anchors on opposite corners the size is relative to the parent: 16 narrower, same
  // height.
  r->sizeDelta = {-16, 0};
  auto* t = o->add<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = TextAnchor::MiddleLeft;
  return t;
}

Object* area(Object* parent, const char* name, Vec2 position, Vec2 size) {
  Object* o = Runtime::current().create(name, parent);
  place(o, {0.5f, 1}, position, size);
  return o;
}

Image* box(Object* parent, const char* name, Vec2 position, Vec2 size, Color color) {
  Object* o = area(parent, name, position, size);
  auto* img = o->add<Image>();
  img->color = color;
  return img;
}

void buildPanel() {
  Runtime& rt = Runtime::current();
  Object* canvasObject = rt.create("Canvas");
  auto* canvas = canvasObject->add<Canvas>();
  canvas->scaleMode = ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1280, 720};

  Object* panel = rt.create("Panel", canvasObject);
  place(panel, {0, 1}, {190, -250}, {340, 460});
  panel->add<Image>()->color = {0.08f, 0.1f, 0.14f, 0.78f};

  Text* title = label(area(panel, "Heading", {-20, -30}, {280, 40}), "Label", "Ashgrove <color=orange>sandbox</color>", 24);

  // An item icon made from a model: a lantern of a cylinder under a sphere.
  Object* lantern = rt.createTemplate("Lantern");
  Object* body = rt.createTemplate("Body", lantern);
  body->add<MeshFilter>()->primitive = PrimitiveType::Cylinder;
  body->add<MeshRenderer>()->material().color = {0.45f, 0.3f, 0.2f};
  Object* globe = rt.createTemplate("Globe", lantern);
  // The cylinder reaches up to 1 and the globe, 1.3 across, starts at 0.75, so the two overlap
  // with no gap.
  globe->setLocalPosition({0, 1.4f, 0});
  globe->setLocalScale({1.3f, 1.3f, 1.3f});
  globe->add<MeshFilter>()->primitive = PrimitiveType::Sphere;
  globe->add<MeshRenderer>()->material().color = {1, 0.85f, 0.4f};
  Image* icon = box(panel, "Icon", {140, -30}, {40, 40}, Color::white());
  icon->sprite = Sprite::fromTexture(renderIcon(*lantern, 64));

  auto* health = rt.create("Health", panel)->add<StatBar>();
  place(&health->object(), {0.5f, 1}, {0, -80}, {300, 22});
  health->fillColor = {0.85f, 0.2f, 0.2f, 1};
  health->setValue(75);

  Image* buttonImage = box(panel, "Button", {0, -130}, {300, 50}, {0.25f, 0.5f, 0.3f, 1});
  auto* button = buttonImage->object().add<Button>();
  label(&buttonImage->object(), "Label", "Play a sound", 20)->alignment = TextAnchor::MiddleCenter;

  Image* track = box(panel, "Slider", {0, -195}, {300, 14}, {0.3f, 0.3f, 0.35f, 1});
  auto* slider = track->object().add<Slider>();
  slider->maxValue = 100;
  Object* fill = rt.create("Fill", &track->object());
  auto* fillRect = place(fill, {0, 0}, {}, {0, 0});
  fillRect->anchorMax = {0, 1};
  fillRect->pivot = {0, 0.5f};
  fill->add<Image>()->color = {0.9f, 0.6f, 0.2f, 1};
  // Neither fill nor handle takes pointer hits, which leaves them to the track that carries the
  // Slider.
  fill->get<Image>()->raycastTarget = false;
  Object* handle = rt.create("Handle", &track->object());
  auto* handleRect = place(handle, {0, 0.5f}, {}, {18, 28});
  handle->add<Image>()->raycastTarget = false;
  slider->fillRect = fillRect;
  slider->handleRect = handleRect;
  slider->setValueWithoutNotify(75);

  Image* ddBox = box(panel, "Dropdown", {0, -250}, {300, 40}, {0.92f, 0.92f, 0.92f, 1});
  auto* dropdown = ddBox->object().add<Dropdown>();
  // The order matters: the chosen index picks from the two three-entry arrays in the listener
  // below, so a new option needs an entry in both.
  dropdown->options = {"Clear day", "Misty", "Dusk"};
  dropdown->captionText = label(&ddBox->object(), "Caption", "", 20, {0.1f, 0.1f, 0.1f, 1});

  Image* fieldBox = box(panel, "InputField", {0, -310}, {300, 40}, {1, 1, 1, 0.95f});
  auto* field = fieldBox->object().add<InputField>();
  field->textComponent = label(&fieldBox->object(), "Text", "", 20, {0.1f, 0.1f, 0.1f, 1});
  field->placeholder = label(&fieldBox->object(), "Placeholder", "Name your world...", 20, {0.5f, 0.5f, 0.5f, 1});

  Text* status = label(area(panel, "Status", {0, -395}, {320, 60}), "Label", "Press, slide, pick or type", 16,
                       {0.8f, 0.85f, 0.9f, 1});

  // Listeners capture Refs and test them first, so one whose target is gone does nothing.
  Ref<StatBar> bar = health;
  Ref<Text> statusRef = status, titleRef = title;
  slider->onValueChanged.add([bar](float v) {
    if (bar) bar->setValue(v);
  });
  Object* fireObject = rt.findByName("Campfire");
  // Found by name, so the campfire has to exist by now; without it the button changes only the
  // status text.
  Ref<AudioSource> speaker = fireObject ? fireObject->get<AudioSource>() : nullptr;
  auto chirp = AudioClip::synthesize(Waveform::Chirp, 440, 0.3f, 0.4f, 6);
  button->onClick.add([speaker, chirp, statusRef] {
    if (speaker) speaker->playOneShot(chirp);
    if (statusRef) statusRef->text = "<color=lime>Clicked</color> the button";
  });
  dropdown->onValueChanged.add([statusRef](int index) {
    // The first entry repeats the fog buildWorld sets, so picking it brings back the opening look;
    // the start distance of 30 is left alone by all three.
    static const Color fog[] = {{0.7f, 0.78f, 0.86f}, {0.8f, 0.8f, 0.8f}, {0.75f, 0.5f, 0.4f}};
    static const float end[] = {160, 60, 120};
    RenderSettings& s = Runtime::current().service<RenderSystem>().settings;
    s.fogColor = fog[index];
    s.fogEndDistance = end[index];
    if (statusRef) statusRef->text = "Weather changed";
  });
  field->onSubmit.add([titleRef](const std::string& name) {
    if (titleRef) titleRef->text = name.empty() ? "Ashgrove" : name;
  });
}

}  // namespace

void buildSandbox(int extraObjects) {
  // World first: the panel looks up the campfire it creates.
  buildWorld(extraObjects);
  buildPanel();
}

}  // namespace engine
