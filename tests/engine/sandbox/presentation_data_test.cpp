/*
 * Checks that UI, render, audio and animation components load from JSON content files, and that
 * the sandbox scene runs without a render backend. A test writes its files below a temporary
 * content root, loads a template by its path without the extension, and compares an instantiated
 * copy with the JSON. The types must be registered and the root set before the first load, which
 * the fixture's constructor sees to. The sandbox test advances frames, then queries the render and
 * UI services directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/animator.h"
#include "engine/animation/register.h"
#include "engine/assets/catalogue.h"
#include "engine/core/content.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/register.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/register.h"
#include "engine/render/render_system.h"
#include "engine/sandbox/sandbox.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/slider.h"
#include "engine/ui/stat_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/runtime_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The content root is static state shared by the whole process, so the fixture remembers the old
// one and puts it back for later tests.
class PresentationData : public testing_support::RuntimeTest {
 protected:
  PresentationData() {
    registerRenderTypes();
    registerUiTypes();
    registerAudioTypes();
    registerAnimationTypes();
    previousRoot = Content::root();
    Content::setRoot(dir.path);
  }
  // This body runs before the members are destroyed, so previousRoot is still readable and the
  // root stops naming dir before dir goes.
  ~PresentationData() override { Content::setRoot(previousRoot); }
  void write(const std::string& path, const std::string& text) {
    // An ofstream does not create directories, so a path such as Anim/Door.json needs its folder
    // made first.
    std::filesystem::create_directories(std::filesystem::path(dir.path + "/" + path).parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // load reads it.
    std::ofstream(dir.path + "/" + path) << text;
  }
  testing_support::TempDir dir;
  std::string previousRoot;
};

TEST_F(PresentationData, TemplatesOfWidgetsMeshesSoundsAndAnimatorsLoadAndCopy) {
  write("Anim/Door.json", R"({"type": "AnimatorController", "defaultState": "Closed",
    "parameters": [{"name": "direction", "type": "Float"}],
    "states": [{"name": "Closed", "transitions": [{"to": "Open",
                  "conditions": [{"parameter": "direction", "mode": "Greater", "threshold": 0}]}]},
               {"name": "Open", "length": 0.5}]})");
  write("Materials/Rust.json", R"({"type": "Material", "color": "#804020"})");
  write("Sounds/Beep.json", R"({"type": "AudioClip", "waveform": "Square", "frequencyHz": 880, "duration": 0.1})");
  write("UI/Slot.json", R"({"object": {"name": "Slot", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [80, 80]},
      {"type": "Image", "color": [0.2, 0.2, 0.2, 0.8]},
      {"type": "Button", "interactable": false},
      {"type": "Slider", "maxValue": 10, "value": 4, "fillRect": "./Fill"},
      {"type": "StatBar", "maxValue": 50, "value": 20},
      {"type": "Animator", "controller": "Anim/Door"},
      {"type": "AudioSource", "clip": "Sounds/Beep", "volume": 0.5},
      {"type": "MeshFilter", "primitive": "Cylinder"},
      {"type": "MeshRenderer", "materials": ["Materials/Rust"]},
      {"type": "ParticleSystem", "emissionRate": 5}],
    "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]},
                 {"name": "Count", "components": [{"type": "Text", "text": "<color=red>3</color>",
                                                   "alignment": "LowerRight", "fontSize": 18}]}]}})");
  Object& slot = AssetCatalogue::get().templateAt("UI/Slot");
  Object* copy = runtime->instantiate(slot);
  EXPECT_EQ(copy->get<RectTransform>()->sizeDelta, (Vec2{80, 80}));
  EXPECT_FALSE(copy->get<Button>()->interactable);
  EXPECT_EQ(copy->get<Slider>()->value(), 4);
  // The path ./Fill is relative to the object holding the slider, so the copy must point at its
  // own child and not at the template's.
  EXPECT_EQ(copy->get<Slider>()->fillRect.get(), copy->find("Fill")->get<RectTransform>());
  EXPECT_EQ(copy->get<StatBar>()->value(), 20);
  EXPECT_EQ(copy->find("Count")->get<Text>()->alignment, TextAnchor::LowerRight);
  EXPECT_EQ(copy->get<MeshFilter>()->primitive, PrimitiveType::Cylinder);
  // The red byte of #804020 is 0x80 = 128, which becomes 128/255, about 0.502.
  EXPECT_NEAR(copy->get<MeshRenderer>()->material().color.r, 128 / 255.0f, 1e-4f);
  EXPECT_EQ(copy->get<AudioSource>()->clip->waveform, Waveform::Square);
  Animator* door = copy->get<Animator>();
  EXPECT_EQ(door->currentState(), "Closed");
  // The transition needs direction greater than 0; setting 1 meets it, and the next frame changes
  // the state.
  door->setFloat("direction", 1);
  frames(1);
  EXPECT_EQ(door->currentState(), "Open");
}

TEST_F(PresentationData, SandboxRunsHeadless) {
  buildSandbox(10);
  frames(30);
  RenderSystem& render = runtime->service<RenderSystem>();
  ASSERT_EQ(render.cameras().size(), 1u);
  View v = render.buildView(*render.cameras()[0], 16.0f / 9.0f);
  EXPECT_GE(v.items.size(), 5u);  // terrain and the four shapes at least
  EXPECT_GT(v.sun.intensity, 0);
  EXPECT_EQ(v.lights.size(), 1u);  // the campfire
  EXPECT_EQ(v.particles.size(), 1u);
  EXPECT_FALSE(render.hasBackend());
  UiSystem& ui = runtime->service<UiSystem>();
  // Screen y grows upwards, so 720 - 150 = 570 lies 150 below the top edge.
  EXPECT_TRUE(ui.raycast({190, 720 - 150}) != nullptr);  // the button on the panel
  EXPECT_FALSE(ui.raycast({1000, 360}));
}

}  // namespace
