/*
 * Drives a four-wheeled car on the ground through the physics and checks how it rests, sleeps,
 * speeds up, brakes, reverses and turns. The fixture builds the car and lets it settle; a test
 * then sets the controls on the controller, advances the simulation by a number of steps and reads
 * the resulting motion. Controls stay as set until changed, and a later phase starts from the
 * motion the earlier one left.
 */
#include "engine/vehicles/vehicle_controller.h"
#include "engine/physics/physics_fixture.h"

using namespace engine;

class VehicleTest : public PhysicsTest {
 protected:
  VehicleController* car = nullptr;
  Rigidbody* body = nullptr;
  void SetUp() override {
    ground();
    Object* root = box("Car", {0, 1.0f, 0}, {1.8f, 0.6f, 4});
    body = root->add<Rigidbody>();
    body->mass = 1200;
    car = root->add<VehicleController>();
    car->controlMode = VehicleControlMode::Touch;
    // Pointers to the controller's four references, in the same order as the places below, so that
    // one index serves both: x is negative on the left, z positive at the front.
    Ref<WheelCollider>* slots[] = {&car->wheelFL, &car->wheelFR, &car->wheelRL, &car->wheelRR};
    Vec3 places[] = {{-0.8f, -0.2f, 1.4f}, {0.8f, -0.2f, 1.4f}, {-0.8f, -0.2f, -1.4f}, {0.8f, -0.2f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
      Object* w = runtime.create("Wheel" + std::to_string(i), root);
      w->setLocalPosition(places[i]);
      *slots[i] = w->add<WheelCollider>();
    }
    car->meshRR = runtime.create("MeshRR", root);
    steps(120);  // settle on the suspension
  }
  // Signed speed along the car's nose: negative when it reverses.
  float forwardSpeed() { return Vec3::dot(body->velocity(), car->object().forward()); }
};

TEST_F(VehicleTest, UndrivenCarRestsOnItsWheels) {
  EXPECT_LT(body->speed(), 0.01f) << "still enough for the game to freeze it";
  EXPECT_TRUE(car->wheelRR->isGrounded());
  EXPECT_GT(car->object().position().y, 0.5f);
}

TEST_F(VehicleTest, ACarLeftAloneSleepsUntilItsControlsChangeOrItsGroundGoes) {
  steps(180);
  ASSERT_TRUE(body->isSleeping());
  car->activeControl = true;
  car->accelForward = 1;
  steps(30);
  EXPECT_GT(forwardSpeed(), 0.5f);

  car->accelForward = 0;
  car->activeControl = false;  // parked: every wheel holds
  steps(240);
  ASSERT_TRUE(body->isSleeping());
  float y = car->object().position().y;
  // Losing its support must wake the sleeping body; otherwise it would hang in the air.
  runtime.destroyImmediate(runtime.findByName("Ground"));
  steps(30);
  EXPECT_LT(car->object().position().y, y - 1) << "falls once nothing holds it up";
}

TEST_F(VehicleTest, AcceleratesBrakesAndTurns) {
  car->activeControl = true;
  car->accelForward = 1;
  steps(100);
  float fast = forwardSpeed();
  EXPECT_GT(fast, 3.0f);
  EXPECT_GT(car->wheelRR->rpm(), 30.0f);
  EXPECT_NEAR(car->object().position().x, 0, 0.3f) << "drives straight";
  Vec3 mesh = car->meshRR->position();
  EXPECT_LT(Vec3::distance(mesh, car->object().transformPoint({0.8f, -0.2f, -1.4f})), 0.5f);

  car->accelForward = 0;
  car->accelBack = 1;  // against the motion: brakes
  steps(45);
  EXPECT_LT(std::fabs(forwardSpeed()), 1.0f);
  steps(30);
  EXPECT_LT(forwardSpeed(), -0.5f) << "then reverses";

  car->accelBack = 0;
  car->accelForward = 1;
  car->steering = 1;
  steps(150);
  EXPECT_GT(car->object().position().x, 1.0f) << "a right turn heads towards +x";
  float yaw = car->object().eulerAngles().y;
  EXPECT_GT(yaw, 20.0f);
  // A slight left turn of 10 degrees would read as 350, so this bound rules it out.
  EXPECT_LT(yaw, 340.0f);
}
