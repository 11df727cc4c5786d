#pragma once

// The touch controls' state: axes the joystick and the look zone write, and one-shot requests the
// buttons make. Each request stays set until the behaviour that acts on it clears it.
class InputManager {
 public:
  static float m_horizontalAxis;
  static float m_verticalAxis;
  static float m_mouseHorizontal;
  static float m_mouseVertical;
  static bool firing1;
  static bool justFired1;
  static bool justFired2;
  static bool justStartedRunning;
  static bool justStoppedRunning;
  static bool running;
  static bool justReloaded;
  static bool justCrouched;
  static bool justLeftCar;

  static float axis_horizontal();
  static void set_axis_horizontal(float value);
  static float axis_vertical();
  static void set_axis_vertical(float value);
  static float axis_cameraHorizontal() { return m_mouseHorizontal; }
  static void set_axis_cameraHorizontal(float value) { m_mouseHorizontal = value; }
  static float axis_cameraVertical() { return m_mouseVertical; }
  static void set_axis_cameraVertical(float value) { m_mouseVertical = value; }

  static void pressFire1();
  static void releaseFire1();
  static void pressFire2();
  static void releaseFire2();
  static void interact();
  static void jump();
  static void Reload();
  static void Crouch();
  static void LeaveCar();
  static void startRunning();
  static void stoppedRunning();

  // Forgets every axis and request: a new player starts with nothing held from the last one.
  static void clear();
};
