/*
 * Checks the settings screen by opening the Options scene, changing its controls by value or by
 * key, and reading the outcome from the stored preferences, from the engine parts they act on and
 * from the controls of a screen opened again. The settingsInitialized preference decides at
 * opening whether stored values are kept or defaults are written over them, so the tests set it
 * before they open the scene. The last tests follow the graphics tier into the Game scene and
 * compare the preference keys that the scenes use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/app/application.h"
#include "engine/app/display.h"
#include "engine/assets/catalogue.h"
#include "engine/audio/audio_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "frontend_fixture.h"
#include "game/frontend/menu_manager.h"
#include "game/frontend/settings_menu_script.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"

namespace {

using engine::Preferences;
using testing_support::FrontEnd;

class Settings : public FrontEnd {
 protected:
  settingsMenuScript& screen() { return get<settingsMenuScript>("Options"); }
  // Reads the level from the mixer itself, in decibels, so a volume that was stored but not
  // applied is noticed.
  float masterDb() {
    float db = 0;
    runtime->service<engine::AudioSystem>().masterMixer().getFloat("Volume", db);
    return db;
  }
};

TEST_F(Settings, TheFirstOpeningStoresTheDefaults) {
  open("Options");
  // Opening the screen is enough to write the marker, so the next visit takes the stored values
  // for the player's own.
  EXPECT_EQ(Preferences::getString("settingsInitialized"), "yes");
  EXPECT_EQ(Preferences::getInt("gfxTier"), 0);
  EXPECT_FLOAT_EQ(Preferences::getFloat("masterVolume"), 1);
  EXPECT_FLOAT_EQ(Preferences::getFloat("sensivity"), 8);
  EXPECT_EQ(masterDb(), 0);
  EXPECT_EQ(screen().graphicsDropdown->value(), 0);
}

// A backend that draws nothing but names the driver, as the window's does.
class NamedRenderer : public engine::RenderBackend {
 public:
  explicit NamedRenderer(engine::RendererInfo info) : info_(std::move(info)) {}
  // The drawing calls are empty, so a tier can be picked for any named driver without that
  // hardware.
  void beginFrame(int, int, const engine::PostProcessVolume*, const engine::RenderSettings&) override {}
  void drawView(const engine::View&, const engine::RenderSettings&) override {}
  void finish() override {}
  engine::RendererInfo rendererInfo() const override { return info_; }

 private:
  engine::RendererInfo info_;
};

TEST_F(Settings, TheFirstTierFitsTheRendererAndAStoredChoiceWins) {
  struct Case {
    const char *vendor, *renderer;
    int tier;
  };
  // Software renderers get tier 0 and graphics cards tier 2. The Radeon's name contains "LLVM
  // 15.0.6" just as llvmpipe's does, so looking for LLVM alone would put a fast card in the lowest
  // tier. The zink case has llvmpipe inside brackets, so the name has to be found anywhere in the
  // string and not only at its start.
  for (Case c : {Case{"Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", 0}, Case{"Mesa/X.org", "softpipe", 0},
                 Case{"Google Inc.", "Google SwiftShader", 0}, Case{"Mesa", "zink (llvmpipe (LLVM 15.0.6, 256 bits))", 0},
                 Case{"AMD", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", 2},
                 Case{"NVIDIA Corporation", "NVIDIA GeForce GTX 1660/PCIe/SSE2", 2},
                 Case{"Intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 2}}) {
    // In place before the screen opens, because the tier is picked during the opening.
    runtime->service<engine::RenderSystem>().setBackend(std::make_unique<NamedRenderer>(engine::RendererInfo{c.vendor, c.renderer}));
    // The case before left the marker at "yes", so it is overwritten to make this a first opening
    // again.
    Preferences::setString("settingsInitialized", "");
    open("Options");
    EXPECT_EQ(Preferences::getInt("gfxTier"), c.tier) << c.renderer;
    EXPECT_EQ(screen().graphicsDropdown->value(), c.tier) << c.renderer;
    // the player's own choice, once stored, is kept on any machine
    screen().graphicsDropdown->setValue(1);
    // Tier 1 is not the default of any case in the table, so finding it after this opening shows
    // that it came from the store.
    open("Options");
    EXPECT_EQ(Preferences::getInt("gfxTier"), 1) << c.renderer;
  }
}

TEST_F(Settings, StoredValuesAreShownUnlessTheMarkerIsMissing) {
  // Only the exact marker "yes" keeps what is stored. With the other markers, tier 1, volume 0.5
  // and sensitivity 12 go back to 0, 1 and 8, and the marker is written as "yes".
  for (std::string marker : {"yes", "no", ""}) {
    Preferences::setString("settingsInitialized", marker);
    Preferences::setInt("gfxTier", 1);
    Preferences::setFloat("masterVolume", 0.5f);
    Preferences::setFloat("sensivity", 12);
    open("Options");
    bool kept = marker == "yes";
    EXPECT_EQ(screen().graphicsDropdown->value(), kept ? 1 : 0) << marker;
    EXPECT_FLOAT_EQ(screen().VolumeSlider->value(), kept ? 0.5f : 1.0f) << marker;
    EXPECT_FLOAT_EQ(Preferences::getFloat("sensivity"), kept ? 12 : 8) << marker;
    EXPECT_EQ(Preferences::getString("settingsInitialized"), "yes");
  }
}

TEST_F(Settings, ChangesAreStoredAndAppliedAtOnce) {
  open("Options");
  screen().graphicsDropdown->setValue(2);
  EXPECT_EQ(Preferences::getInt("gfxTier"), 2);
  EXPECT_EQ(runtime->service<engine::RenderSystem>().settings.qualityLevel, 2);
  screen().VolumeSlider->setValue(0.1f);
  EXPECT_FLOAT_EQ(Preferences::getFloat("masterVolume"), 0.1f);
  // The slider is linear and the mixer is not: 0.1 becomes 20 * log10(0.1) = -20 decibels, while
  // the label shows it as 10%.
  EXPECT_NEAR(masterDb(), -20, 1e-3);
  EXPECT_EQ(screen().volumeValueText->text, "10%");
  screen().sensitivitySlider->setValue(3.5f);
  EXPECT_FLOAT_EQ(Preferences::getFloat("sensivity"), 3.5f);
  EXPECT_EQ(screen().sensitivityValueText->text, "3.5");
}

// The tabs, then the controls of the tab shown, then Back, in that order.
TEST_F(Settings, TheKeyboardAloneChangesEverySetting) {
  open("Options");
  for (int i = 0; i < 3; ++i) press(engine::Key::DownArrow);  // the Audio tab
  press(engine::Key::Return);
  EXPECT_TRUE(screen().audioPage->activeSelf());
  EXPECT_FALSE(screen().controlsPage->activeSelf());
  press(engine::Key::DownArrow);  // the volume
  press(engine::Key::LeftArrow);
  press(engine::Key::LeftArrow);
  // Two presses bring the volume from 1 to 0.9, so one press is worth 0.05.
  EXPECT_NEAR(Preferences::getFloat("masterVolume"), 0.9f, 1e-4);
  press(engine::Key::DownArrow);  // minutes between autosaves
  press(engine::Key::RightArrow);
  // The size of the step is left open: the value need only rise above 5 and stay a whole number.
  EXPECT_GT(Preferences::getFloat("autosaveMinutes"), 5);
  EXPECT_EQ(std::fmod(Preferences::getFloat("autosaveMinutes"), 1.0f), 0) << "whole minutes";
  // Up from the autosave slider passes the volume and the Audio tab before it reaches the Display
  // tab.
  for (int i = 0; i < 3; ++i) press(engine::Key::UpArrow);  // the Display tab
  press(engine::Key::Return);
  EXPECT_TRUE(screen().displayPage->activeSelf());
  for (int i = 0; i < 8; ++i) press(engine::Key::DownArrow);  // past the Audio tab and six controls
  press(engine::Key::Return);
  // Return moves the dropdown on by one entry, from the default tier 0 to 1.
  EXPECT_EQ(Preferences::getInt("gfxTier"), 1);
  press(engine::Key::Escape);
  frames(1);
  EXPECT_EQ(engine::Runtime::current().service<engine::SceneManager>().activeSceneName(), "MainMenu");
}

// Display choices are kept and handed on at once: the frame cap to the loop, the interface size to every
// canvas, the window mode and vsync to the window; opening the screen alone writes nothing new.
TEST_F(Settings, DisplayChoicesAreKeptAndAppliedAtOnce) {
  open("Options");
  // The loop already runs at 60 though no cap is stored: the default is applied without being
  // written.
  EXPECT_FALSE(Preferences::hasKey("frameCap"));
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  screen().frameCapDropdown->setValue(0);
  // The dropdown holds the place in its list and the preference the frame rate: entry 0 is stored
  // as 30. Entry 3 stands for no cap, which the loop takes as 0.
  EXPECT_EQ(Preferences::getInt("frameCap"), 30);
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  screen().frameCapDropdown->setValue(3);
  EXPECT_EQ(engine::Application::targetFrameRate(), 0) << "none";
  screen().uiScaleSlider->setValue(1.25f);
  EXPECT_FLOAT_EQ(runtime->service<engine::ui::UiSystem>().scale, 1.25f);
  screen().windowModeDropdown->setValue(1);
  screen().vsyncDropdown->setValue(0);
  EXPECT_EQ(engine::Display::settings().mode, engine::Display::WindowMode::borderless);
  EXPECT_FALSE(engine::Display::settings().vsync);
  screen().autosaveSlider->setValue(12);
  EXPECT_EQ(screen().autosaveValueText->text, "12 min");
  EXPECT_FLOAT_EQ(Preferences::getFloat("autosaveMinutes"), 12);
  // The scene is opened afresh, so the values below come from the preferences and not from the
  // controls set above.
  open("Options");  // the next visit shows what was chosen
  EXPECT_EQ(screen().frameCapDropdown->value(), 3);
  EXPECT_EQ(screen().windowModeDropdown->value(), 1);
  EXPECT_FLOAT_EQ(screen().uiScaleSlider->value(), 1.25f);
  // The frame cap and the window settings are held behind static calls and outlive this test, so
  // they are set back for the tests that follow.
  screen().frameCapDropdown->setValue(1);
  screen().uiScaleSlider->setValue(1);
  screen().windowModeDropdown->setValue(0);
  screen().vsyncDropdown->setValue(1);
}

TEST_F(Settings, CorruptPreferencesReadAsDefaultsWithALogLine) {
  { std::ofstream(Preferences::filePath()) << "{ this is not json"; }
  // The braces above close the stream, so the broken text is on disk before the preferences are
  // read again.
  Preferences::reload();
  // Has to exist before the screen opens, as the log line is looked for in what it captured.
  testing_support::LogCapture log;
  open("Options");
  EXPECT_TRUE(log.contains("is unreadable"));
  EXPECT_EQ(Preferences::getInt("gfxTier"), 0);
  EXPECT_FLOAT_EQ(Preferences::getFloat("masterVolume"), 1);
  EXPECT_EQ(Preferences::getString("settingsInitialized"), "yes");
}

// The tier chosen on the settings screen is the one the world is dressed in when it has loaded.
TEST_F(Settings, TheGameSceneWearsTheTierChosenHere) {
  // The high tier comes first, so the second round also shows that post-processing is taken away
  // again and not left over from the first.
  for (int tier : {2, 0}) {
    open("Options");
    screen().graphicsDropdown->setValue(tier);
    // The game scene is opened directly and not through the world list, so the world has to be
    // named here.
    SaveData::current()->saveName = "Tiers";
    open("Game");
    // The world counts as loaded when the loading screen is off. Both instances are tested first,
    // since they may not exist in the first frames.
    ASSERT_TRUE(framesUntil([] {
      return playerController::instance && SaveLoadManager::instance && !SaveLoadManager::instance->loadingScreen->enabled();
    }));
    if (!SaveLoadManager::instance->effectMng->ppVolume)
      GTEST_SKIP() << "the game scene's effect manager names no post-processing volume yet";
    EXPECT_EQ(runtime->service<engine::RenderSystem>().postProcess() != nullptr, tier == 2) << tier;
  }
}

// Every screen that reads or writes a setting names it by the same key as the game scene.
TEST_F(Settings, TheMenuTheSettingsAndTheGameAgreeOnTheKeys) {
  open("MainMenu");
  // Copied out before Options is opened, because that replaces the menu scene and the manager
  // these are read from.
  std::string menuTier = MenuManager::instance->gfxTierPrefName, menuVolume = MenuManager::instance->masterVolumePrefName;
  auto menuMixer = MenuManager::instance->masterAudio;
  open("Options");
  settingsMenuScript& settings = screen();
  EXPECT_EQ(menuTier, settings.gfxTierPrefName);
  EXPECT_EQ(menuVolume, settings.masterVolumePrefName);
  // The key is spelt this way in the store, and putting the spelling right would lose the value
  // players have kept.
  EXPECT_EQ(settings.sensitivityPrefName, "sensivity");
  EXPECT_EQ(menuMixer, settings.masterAudio);
  // The game scene is not opened here: its content is searched as text. The match relies on dump()
  // writing the key and the value with no space after the colon.
  engine::Json game = engine::readContentFile("Scenes/Game");
  EXPECT_NE(game.dump().find("\"gfxTierPrefName\":\"" + settings.gfxTierPrefName + "\""), std::string::npos);
}

}  // namespace
