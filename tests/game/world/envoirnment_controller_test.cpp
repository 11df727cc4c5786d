#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "game/world/envoirnment_controller.h"
#include "support/runtime_fixture.h"

namespace {

class Environment : public testing_support::RuntimeTest {
 protected:
  Environment() {
    engine::Object* sun = runtime->create("Sun");
    environment = runtime->create("Environment")->add<EnvoirnmentController>();
    environment->sun = sun;
    environment->sunLight = sun->add<engine::Light>();
  }
  EnvoirnmentController* environment = nullptr;
};

TEST_F(Environment, SetTimeTurnsTheSunAndPicksTheLookByItsAngle) {
  struct Case {
    float hour, angle;
    bool day;
  };
  auto& settings = runtime->service<engine::RenderSystem>().settings;
  for (const Case& c : {Case{0, 90, true}, Case{6, 180, true}, Case{7, 195, false}, Case{20, 390, true}}) {
    SCOPED_TRACE(c.hour);
    environment->setTime(c.hour);
    EXPECT_FLOAT_EQ(environment->time, c.hour);
    EXPECT_FLOAT_EQ(environment->xRotation, c.angle);
    EXPECT_EQ(environment->isDay, c.day);
    EXPECT_TRUE(environment->isInitialized);
    Color ambient = c.day ? environment->dayAmbientColor : environment->nightAmbientColor;
    EXPECT_FLOAT_EQ(settings.ambientLight.r, ambient.r);
    EXPECT_FLOAT_EQ(settings.fogColor.b, ambient.b);
    EXPECT_FLOAT_EQ(environment->sunLight->intensity,
                    c.day ? environment->dayLightIntensity : environment->nightLightIntensity);
  }
}

TEST_F(Environment, AnHourOutsideTheDayIsReportedAndUsedAnyway) {
  testing_support::LogCapture log;
  environment->setTime(30.5f);
  EXPECT_TRUE(log.contains("Incerci sa pui timp prost 30.5"));
  EXPECT_FALSE(log.contains("30.50"));
  EXPECT_FLOAT_EQ(environment->time, 30.5f);
}

}  // namespace
