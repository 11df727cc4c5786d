/*
 * Checks the controller that runs the day, and the manager that prepares effects and graphics
 * tiers. The environment tests set an hour, advance frames of a quarter second, and read back the
 * sun's angle, the render settings, the ambience, the wildlife and the underwater signal. Most
 * expected numbers follow from two rates: 15 degrees to an hour and half a degree to a second. The
 * effects tests instead point the content root at a small temporary folder, which must be in place
 * before a manager is added.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/content.h"
#include "engine/render/register.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/render_system.h"
#include "game/player/spawn_handler.h"
#include "game/world/effect_manager.h"
#include "game/world/envoirnment_controller.h"
#include "support/runtime_fixture.h"

namespace {

constexpr float step = 0.25f;  // a sun step turns 0.125 degrees at timeSpeed 1

class Environment : public testing_support::RuntimeTest {
 protected:
  // Gives the controller only a sun and its light, which is enough for the tests of time and sky.
  // Player, regions, wildlife and water stay unset until furnish is called.
  Environment() {
    engine::Object* sun = runtime->create("Sun");
    environment = runtime->create("Environment")->add<EnvoirnmentController>();
    environment->sun = sun;
    environment->sunLight = sun->add<engine::Light>();
    environment->sunLight->type = engine::LightType::Directional;
  }
  // Returns the renderer's live settings, so each read sees what the controller last wrote.
  engine::RenderSettings& settings() { return runtime->service<engine::RenderSystem>().settings; }

  // A spawned player standing at `at`, ambience regions, an ambient player, birds, fireflies and a lake.
  void furnish(Vec3 at) {
    spawner = runtime->create("Spawner")->add<SpawnHandler>();
    spawner->playerIsSpawned = true;
    environment->_spawnHandler = spawner;
    player = runtime->create("Player");
    player->setPosition(at);
    environment->playerTransform = player;
    engine::Object* regions = runtime->create("Regions");
    // On the x axis the forest reaches from -50 to 50 and the lake from 20 to 60, so x = 45 lies
    // in both and x = -30 in the forest alone.
    for (auto [name, position, radius] : {std::tuple{"Forest", Vec3{0, 0, 0}, 50.0f}, std::tuple{"Lake", Vec3{40, 0, 0}, 20.0f}}) {
      engine::Object* o = runtime->create(name, regions);
      o->setPosition(position);
      auto* region = o->add<regionScript>();
      region->radius = radius;
      // Each region and each default gets its own clip, so comparing clips tells which one the
      // controller chose.
      region->daySound = engine::AudioClip::synthesize(engine::Waveform::Noise, 300, 2);
      region->nightSound = engine::AudioClip::synthesize(engine::Waveform::Chirp, 900, 2);
    }
    environment->regionsParent = regions;
    environment->regionCheckInterval = 1;
    environment->ambientSoundPlayer = runtime->create("Ambience")->add<engine::AudioSource>();
    environment->defaultAmbientDay = engine::AudioClip::synthesize(engine::Waveform::Sine, 200, 1);
    environment->defaultAmbientNight = engine::AudioClip::synthesize(engine::Waveform::Sine, 100, 1);
    // Goes through the addresses of the controller's two fields, so one loop creates and assigns
    // both effects.
    for (auto* effect : {&environment->birdFlock, &environment->fireflies}) {
      engine::Object* o = runtime->create("Effect");
      *effect = o->add<engine::ParticleSystem>();
      // Starts switched off, so an active effect later can only mean that the controller released
      // it.
      o->setActive(false);
    }
    environment->birdInterval = 30;
    environment->fireflyInterval = 15;
    water = runtime->create("Water");
    water->setPosition({0, 2, 0});
    environment->waterTransform = water;
  }
  // Regions are numbered in the order furnish creates them: 0 is the forest, 1 the lake. The list
  // is the controller's own, so read it after frames have run; at() throws if the entry is not
  // there.
  regionScript& region(int i) { return *environment->allRegions.at(static_cast<std::size_t>(i)); }

  // None of these pointers owns its object. The last three stay null until furnish runs.
  EnvoirnmentController* environment = nullptr;
  SpawnHandler* spawner = nullptr;
  engine::Object* player = nullptr;
  engine::Object* water = nullptr;
};

TEST_F(Environment, SetTimeTurnsTheSunAndPicksTheLookByItsAngle) {
  struct Case {
    float hour, angle;
    bool day;
  };
  // The angle is 90 + 15 * hour: hour 7 gives 195, and hour 20 gives 390 without wrapping. Hour 6,
  // at 180, still counts as day.
  for (const Case& c : {Case{0, 90, true}, Case{6, 180, true}, Case{7, 195, false}, Case{20, 390, true}}) {
    SCOPED_TRACE(c.hour);
    environment->setTime(c.hour);
    EXPECT_FLOAT_EQ(environment->time, c.hour);
    EXPECT_FLOAT_EQ(environment->xRotation, c.angle);
    EXPECT_EQ(environment->isDay, c.day);
    EXPECT_TRUE(environment->isInitialized);
    Color ambient = c.day ? environment->dayAmbientColor : environment->nightAmbientColor;
    Color sky = c.day ? environment->daySkyColor : environment->nightSkyColor;
    EXPECT_EQ(settings().ambientLight, ambient);
    EXPECT_EQ(settings().fogColor, ambient);
    EXPECT_EQ(settings().skybox->getColor("_Tint"), sky);
    EXPECT_FLOAT_EQ(environment->sunLight->intensity,
                    c.day ? environment->dayLightIntensity : environment->nightLightIntensity);
    Vec3 euler = environment->sun->eulerAngles();
    // Compares directions instead of angles, because 390 and 30 degrees point the same way and the
    // angles read back may be written differently.
    EXPECT_NEAR(Vec3::distance(environment->sun->forward(), (Quat::euler({c.angle, -130, 0}) * Vec3{0, 0, 1})), 0, 1e-4f)
        << euler;
  }
}

TEST_F(Environment, AnHourOutsideTheDayIsReportedAndUsedAnyway) {
  testing_support::LogCapture log;
  environment->setTime(30.5f);
  EXPECT_TRUE(log.contains("Incerci sa pui timp prost 30.5"));
  // The check above would also accept "30.50", so this one makes sure no trailing zero is printed.
  EXPECT_FALSE(log.contains("30.50"));
  EXPECT_FLOAT_EQ(environment->time, 30.5f);
}

TEST_F(Environment, TheSunWaitsForSetTimeThenTurnsAndTheHourFollowsIt) {
  frames(10, step);
  EXPECT_FLOAT_EQ(environment->xRotation, 90) << "idle until the hour is set";

  environment->setTime(3);
  frames(1, step);
  // Hour 3 puts the sun at 90 + 45 = 135, and one step adds 0.125 degrees.
  EXPECT_FLOAT_EQ(environment->xRotation, 135 + step * 0.5f);
  EXPECT_FLOAT_EQ(environment->time, 3 + step * 0.5f / 15);

  environment->startRotation = 60;  // the saved hour drifts by (90 - startRotation) / 15 at every load
  environment->setTime(3);
  frames(1, step);
  // The running hour is measured from startRotation, while setTime still places the sun from 90:
  // (135.125 - 60) / 15 is about 5.008.
  EXPECT_FLOAT_EQ(environment->time, 3 + 2 + step * 0.5f / 15);
}

// A full turn of 360 degrees at half a degree per second takes 720 s.
TEST_F(Environment, AFullDayTakes720SecondsAndWrapsToHourZero) {
  environment->setTime(0);
  float seconds = 0, last = environment->xRotation;
  bool sawNight = false;
  // The limit of 800 ends the loop even if the angle never wraps; the check on the seconds then
  // fails instead of the test hanging.
  while (seconds < 800) {  // until the angle wraps
    frames(1, step);
    seconds += step;
    sawNight = sawNight || !environment->isDay;
    // The angle only grows within a day, so a fall marks the wrap.
    if (environment->xRotation < last) break;
    last = environment->xRotation;
  }
  EXPECT_NEAR(seconds, 720, step);
  EXPECT_TRUE(sawNight);
  // Steps of 0.125 are exact in binary, so the sum reaches 450 without rounding error.
  EXPECT_FLOAT_EQ(environment->xRotation, 90) << "crossing 450 wraps to 90";
  EXPECT_FLOAT_EQ(environment->time, 0);
  EXPECT_NEAR(Vec3::distance(environment->sun->forward(), Vec3{0, -1, 0}), 0, 1e-3f) << "the sun is overhead again";
}

// Dusk, played second by second at the shipped rates: the sky, the fog and the light leave the day look
// before the sun reaches the night window and reach the night look after it, and no second changes the
// sky by more than a small step. Dawn brings the day look back the same way.
TEST_F(Environment, DuskAndDawnBlendSkyFogAndLightInSmallSteps) {
  environment->lerpCoefficient = 0.5f;
  environment->setTime(4.5f);  // 157.5 degrees: the day look
  auto sky = [&] { return settings().skybox->getColor("_Tint"); };
  Color before = sky();
  float biggest = 0, lightBefore = environment->sunLight->intensity;
  bool darkenedInDaylight = false;
  // Two minutes at half a degree per second take the sun from 157.5 to 217.5, well into the night.
  for (int second = 0; second < 120; ++second) {  // 60 degrees of sun, through dusk
    frames(4, step);
    Color now = sky();
    // Adds up the change in all three channels, so a jump in a single one shows as well.
    biggest = std::max(biggest, std::abs(now.r - before.r) + std::abs(now.g - before.g) + std::abs(now.b - before.b));
    // Catches the light already falling while isDay is still true, which proves that the blend
    // starts ahead of the switch.
    if (environment->isDay && environment->sunLight->intensity < lightBefore - 0.05f) darkenedInDaylight = true;
    EXPECT_EQ(settings().fogColor, settings().ambientLight) << "the fog turns with the light, second " << second;
    before = now;
  }
  EXPECT_TRUE(darkenedInDaylight) << "dusk begins before the night window";
  EXPECT_LT(biggest, 0.06f) << "the largest change of the sky in one second";
  EXPECT_FALSE(environment->isDay);
  EXPECT_NEAR(environment->sunLight->intensity, environment->nightLightIntensity, 0.02f);
  Color night = sky();
  EXPECT_NEAR(night.b, environment->nightSkyColor.b, 0.02f);

  environment->setTime(12);  // 270 degrees, before dawn
  // Four seconds move the sun only to 272 degrees, so the light must still be near its night
  // level.
  frames(4 * 4, step);
  EXPECT_LT(environment->sunLight->intensity, 0.2f);
  // Another 60 degrees bring it to 332, past dawn.
  frames(4 * 120, step);
  EXPECT_TRUE(environment->isDay);
  EXPECT_NEAR(environment->sunLight->intensity, environment->dayLightIntensity, 0.02f);
  EXPECT_NEAR(settings().ambientLight.r, environment->dayAmbientColor.r, 0.02f);
}

TEST_F(Environment, BeforeThePlayerSpawnsOnlyTheSunMoves) {
  furnish({0, 0, 0});
  spawner->playerIsSpawned = false;
  // Raises the water far above the player, who also stands in the middle of the forest. Region and
  // underwater state would both change if the spawn flag did not hold them back.
  water->setPosition({0, 100, 0});
  environment->setTime(0);
  frames(20, step);
  EXPECT_GT(environment->xRotation, 90);
  EXPECT_FALSE(environment->isInRegion);
  EXPECT_FALSE(environment->underwater);
  EXPECT_EQ(environment->birdTimer, 0);
}

TEST_F(Environment, AmbienceFollowsTheRegionsThePlayerStandsIn) {
  furnish({45, 0, 0});  // in both regions: the later one wins
  environment->setTime(0);
  // Six frames are 1.5 s.
  frames(6, step);  // past the one-second test interval
  ASSERT_EQ(environment->allRegions.size(), 2u);
  EXPECT_TRUE(environment->isInRegion);
  EXPECT_EQ(environment->ambientSound, region(1).daySound);
  EXPECT_TRUE(environment->ambientSoundPlayer->isPlaying());

  player->setPosition({-30, 0, 0});  // the forest only
  frames(6, step);
  EXPECT_EQ(environment->ambientSound, region(0).daySound);

  player->setPosition({500, 0, 0});  // outside every region: the default is loaded but stopped
  frames(6, step);
  EXPECT_FALSE(environment->isInRegion);
  EXPECT_EQ(environment->ambientSound, environment->defaultAmbientDay);
  EXPECT_EQ(environment->ambientSoundPlayer->clip, environment->defaultAmbientDay);
  EXPECT_FALSE(environment->ambientSoundPlayer->isPlaying());

  // Hour 8 is 210 degrees, in the night, so the same forest must now give its other clip.
  environment->setTime(8);
  player->setPosition({0, 0, 0});
  frames(6, step);
  EXPECT_EQ(environment->ambientSound, region(0).nightSound);
}

TEST_F(Environment, InsideARegionTheDayPassesTwiceAsFast) {
  furnish({0, 0, 0});
  environment->setTime(0);
  frames(40, step);  // the first region test comes after one second
  float before = environment->xRotation;
  frames(40, step);
  // Ten seconds give 5 degrees at the normal pace and 10 in a region.
  EXPECT_FLOAT_EQ(environment->xRotation - before, 40 * step * 0.5f * 2);

  player->setPosition({500, 0, 0});
  // Two seconds let the next region test notice that the player has left, before the measurement
  // begins.
  frames(8, step);
  before = environment->xRotation;
  frames(40, step);
  EXPECT_FLOAT_EQ(environment->xRotation - before, 40 * step * 0.5f);
}

TEST_F(Environment, BirdsByDayAndFirefliesByNightNearThePlayer) {
  furnish({5, 0, 5});
  environment->birdDistance = {0, 15, 25};
  environment->setTime(0);
  // 31 s, just past the 30 s interval.
  frames(4 * 31, step);
  ASSERT_TRUE(environment->birdFlock->object().activeSelf()) << "released after the bird interval";
  // The player's position plus birdDistance: (5, 0, 5) + (0, 15, 25).
  EXPECT_EQ(environment->birdFlock->object().position(), (Vec3{5, 15, 30}));
  EXPECT_TRUE(environment->birdFlock->isPlaying());
  frames(4 * 21, step);
  EXPECT_FALSE(environment->birdFlock->object().activeSelf()) << "put away 20 s after";

  // Night starts at 210 degrees here. The player stands in the forest, so the 27 s played below
  // add about 27 degrees and it stays night throughout.
  environment->setTime(8);
  environment->birdTimer = 0;
  frames(4 * 16, step);
  ASSERT_TRUE(environment->fireflies->object().activeSelf());
  // The fireflies' spot is not fixed: it may lie 6 to 10 units away along both x and z, level with
  // the player.
  Vec3 offset = environment->fireflies->object().position() - Vec3{5, 0, 5};
  EXPECT_GE(offset.x, 6);
  EXPECT_LE(offset.x, 10);
  EXPECT_EQ(offset.y, 0);
  EXPECT_GE(offset.z, 6);
  EXPECT_LE(offset.z, 10);
  frames(4 * 11, step);
  EXPECT_FALSE(environment->fireflies->object().activeSelf()) << "put away 10 s after";
}

TEST_F(Environment, TheHeadGoingUnderAndComingOutIsToldOnceEach) {
  // At x = 500 the player is outside both regions and starts 3 units above the water at height 2.
  furnish({500, 5, 0});
  std::vector<bool> told;
  environment->onUnderwater.add([&](bool state) { told.push_back(state); });
  environment->setTime(0);
  frames(3);
  // Starting dry is no change, so nothing is reported.
  EXPECT_TRUE(told.empty());
  player->setPosition({500, 2, 0});  // exactly at the water level counts as under
  frames(3);
  // Going deeper while already under must not be reported again.
  player->setPosition({500, -3, 0});
  frames(3);
  player->setPosition({500, 2.01f, 0});
  frames(3);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  EXPECT_FALSE(environment->underwater);
}

class Effects : public testing_support::RuntimeTest {
 protected:
  // Saves the old content root before replacing it, and writes two effect files, which is why the
  // tests expect two effects. Render types are registered first so that the ParticleSystem named
  // in the files can be built.
  Effects() {
    engine::registerRenderTypes();
    previousRoot = engine::Content::root();
    engine::Content::setRoot(dir.path);
    std::filesystem::create_directories(dir.path + "/ParticleEffects");
    for (const char* name : {"Smoke", "Sparks"})
      std::ofstream(dir.path + "/ParticleEffects/" + name + ".json")
          << R"({"object": {"name": "Effect", "components": [{"type": "ParticleSystem"}]}})";
  }
  // Runs before the members are destroyed, so the root no longer points at the temporary folder
  // when that is removed.
  ~Effects() override { engine::Content::setRoot(previousRoot); }
  testing_support::TempDir dir;
  std::string previousRoot;
};

TEST_F(Effects, OneWarmUpCopyOfEachEffectIsMadeAndRemovedAgain) {
  engine::Object* volume = runtime->create("Post");
  auto* manager = runtime->create("Effects")->add<effectManager>();
  manager->ppVolume = volume->add<engine::PostProcessVolume>();
  // No frame has run yet: the copies exist as soon as the manager is added.
  ASSERT_EQ(manager->allEffects.size(), 2u);
  ASSERT_EQ(manager->allEffectsGo.size(), 2u);
  // Keeps its own references, so the objects can be checked whatever the manager does with its
  // list. A reference to a destroyed object tests false.
  std::vector<engine::Ref<engine::Object>> copies = manager->allEffectsGo;
  for (const auto& copy : copies) EXPECT_TRUE(copy->activeInHierarchy());
  manager->destoryAllEffects();
  // Gives the removal a frame to take effect before the check.
  frames(1);
  for (const auto& copy : copies) EXPECT_FALSE(copy);

  manager->switchPostProcessing(false);
  EXPECT_FALSE(manager->ppVolume->enabled());
  manager->switchPostProcessing(true);
  EXPECT_TRUE(manager->ppVolume->enabled());
}

// The lowest tier draws least and casts no shadows; each tier up draws further; a stored tier out of
// range is taken as the nearest one.
TEST_F(Effects, GraphicTiersSetHowFarTheRendererDrawsAndItsShadows) {
  auto* manager = runtime->create("Effects")->add<effectManager>();
  const engine::RenderSettings& settings = runtime->service<engine::RenderSystem>().settings;
  // Starting from 0 also requires the lowest tier to draw some distance.
  float lastDistance = 0;
  for (int tier : {0, 1, 2}) {
    manager->applyRenderTier(tier);
    EXPECT_EQ(settings.qualityLevel, tier);
    EXPECT_GT(settings.drawDistance, lastDistance);
    EXPECT_LE(settings.fogEndDistance, settings.drawDistance) << "the fog hides the edge";
    EXPECT_EQ(settings.shadowResolution > 0, tier > 0);
    lastDistance = settings.drawDistance;
  }
  // Tiers run from 0 to 2, so 7 becomes 2 and -1 becomes 0.
  manager->applyRenderTier(7);
  EXPECT_EQ(settings.qualityLevel, 2);
  manager->applyRenderTier(-1);
  EXPECT_EQ(settings.qualityLevel, 0);
  EXPECT_EQ(settings.shadowResolution, 0);
}

}  // namespace
