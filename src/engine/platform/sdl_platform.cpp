/*
 * Runs the game in an OpenGL window opened through SDL. makeSdlPlatform brings up SDL, the window
 * and the context in turn and hands them to an SdlPlatform, which owns them from then on. In each
 * frame pumpEvents connects a new Runtime if there is one, applies display and pointer settings
 * and turns queued events into calls on Input; present then copies the rendered frame to the
 * window, swaps and waits out the frame time. The two share a little state: F12 sets a flag while
 * events are read, and the next present takes the picture.
 */
#include "engine/platform/sdl_platform.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/app/application.h"
#include "engine/app/display.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_device.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/gl/gl_ui_painter.h"
#include "engine/platform/sdl_keys.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

class SdlPlatform : public Platform {
 public:
  // The GlDevice is built in the initialiser list, so the context must already be current. If
  // anything here throws, the destructor does not run and makeSdlPlatform cleans up the window and
  // context.
  SdlPlatform(SDL_Window* window, SDL_GLContext context, const WindowSettings& settings)
      : window_(window), context_(context), device_(std::make_unique<GlDevice>(settings.keepFrames)),
        uncapped_(settings.uncapped) {
    SDL_StartTextInput();
    listResolutions();
    // Set before the first call to now(), which divides by it.
    frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    lastPresent_ = now();
  }

  ~SdlPlatform() override {
    if (pad_) SDL_GameControllerClose(pad_);
    // The device goes while its context still exists, since its GL objects can only be freed
    // there.
    device_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool headless() const override { return false; }

  bool pumpEvents(Runtime& runtime) override {
    if (attached_ != &runtime) attach(runtime);
    if (displayRevision_ != Display::revision()) applyDisplay();
    Input& in = runtime.service<Input>();
    applyPointerState(in);
    int w = 0, h = 0;
    // Measured once per pump, in drawable pixels, which can outnumber the window's own units on a
    // high-DPI screen.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    in.setScreenSize(w, h);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        // Returns at once; events still queued behind the quit are not read in this call.
        case SDL_QUIT: return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          // The system's auto-repeat is dropped, so a held key counts as one press and a held F11
          // toggles only once.
          if (e.key.repeat) break;
          bool down = e.type == SDL_KEYDOWN;
          if (down && e.key.keysym.sym == SDLK_F11) toggleFullscreen();
          if (down && e.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
          // F11 and F12 are passed on to the game as well.
          in.keyChanged(keyFromSdl(e.key.keysym), down);
          break;
        }
        case SDL_TEXTINPUT: in.textTyped(e.text.text); break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as touches
          // In relative mode the cursor stays put and only the movement means anything. SDL's y
          // grows downwards, so a yrel of 5 is passed on as -5.
          if (SDL_GetRelativeMouseMode())
            in.mouseMovedBy({static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)});
          else
            in.mouseMovedTo(toScreen(e.motion.x, e.motion.y, h));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // SDL also makes mouse clicks out of touches; without this check a tap would count both
          // as a touch and as a click.
          if (e.button.which == SDL_TOUCH_MOUSEID) break;
          if (int b = mouseButton(e.button.button); b >= 0) in.mouseButtonChanged(b, e.type == SDL_MOUSEBUTTONDOWN);
          break;
        case SDL_MOUSEWHEEL: in.mouseScrolled(static_cast<float>(e.wheel.y)); break;
        case SDL_FINGERDOWN:
          in.touchBegan(e.tfinger.fingerId, fingerPosition(e.tfinger, w, h));
          break;
        case SDL_FINGERMOTION: in.touchMoved(e.tfinger.fingerId, fingerPosition(e.tfinger, w, h)); break;
        case SDL_FINGERUP: in.touchEnded(e.tfinger.fingerId); break;
        case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which, in); break;
        case SDL_CONTROLLERDEVICEREMOVED:
          // Here which is the pad's instance id, whereas in the added event it is a device index.
          // Unplugging a pad that is not in use changes nothing.
          if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
            SDL_GameControllerClose(pad_);
            pad_ = nullptr;
            in.gamepadConnectedChanged(false);
            Log::info("Gamepad disconnected");
          }
          break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
          in.gamepadButtonChanged(padButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
          break;
        case SDL_CONTROLLERAXISMOTION: {
          auto [axis, value] = padAxis(e.caxis.axis, e.caxis.value);
          in.gamepadAxisMoved(axis, value);
          break;
        }
        case SDL_WINDOWEVENT:
          // Losing focus or being minimised pauses the game (it saves); coming back resumes it.
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            in.focusChanged(false);
          else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
            in.focusChanged(true);
          break;
        default: break;
      }
    }
    return true;
  }

  void present() override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (screenshotRequested_) {
      // Cleared before saving, so one press gives one attempt even when the file cannot be
      // written.
      screenshotRequested_ = false;
      saveF12Screenshot();
    }
    // The viewport and clear must reach the window, not an offscreen framebuffer left bound by
    // rendering.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    // The frame covers the whole window; only without one is there anything to clear.
    if (!device_->blitToWindow(w, h)) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // With vsync on, the swap itself may wait for the screen; the frame-rate limit then adds only
    // what is still missing.
    SDL_GL_SwapWindow(window_);
    waitForTargetFrameRate();
  }

  // Counter ticks over ticks per second: 5,000,000 ticks at a frequency of 10,000,000 make 0.5
  // seconds.
  double now() const override { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_; }

  bool saveScreenshot(const std::string& path) override {
    std::vector<std::uint8_t> pixels = device_->readPixels();
    if (pixels.empty()) return false;
    int w = device_->width(), h = device_->height();
    // Four bytes a pixel and rows without padding, so a row is w * 4 bytes long. The folder must
    // exist already, as stb does not create it.
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
      Log::error("Cannot write the screenshot " + path);
      return false;
    }
    Log::info("Screenshot saved to " + path);
    return true;
  }

 private:
  // Runs on the first pump and again whenever a different Runtime is passed. The renderer and the
  // UI painter draw through the same device_; failing to open sound costs only a warning, and the
  // game runs on without it.
  void attach(Runtime& runtime) {
    attached_ = &runtime;
    runtime.service<Input>().keyLabeler = keyLabelFromSdl;
    runtime.service<RenderSystem>().setBackend(std::make_unique<GlRenderer>(*device_));
    runtime.service<ui::UiSystem>().setPainter(std::make_unique<GlUiPainter>(*device_));
    std::string why;
    if (auto audio = makeOpenAlDevice(why)) runtime.service<AudioSystem>().setDevice(std::move(audio));
    else Log::warning("No sound: " + why);
  }

  // Hot-plugged: the newest pad is the one played.
  void openPad(int deviceIndex, Input& in) {
    // A pad that cannot be opened leaves the current one in use.
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
      Log::warning(std::string("A gamepad was plugged in but cannot be opened: ") + SDL_GetError());
      return;
    }
    // Closed only after the new one is open. SDL counts how often a pad is opened, so if both are
    // the same pad it stays open.
    if (pad_) SDL_GameControllerClose(pad_);
    pad_ = pad;
    in.gamepadConnectedChanged(true);
    const char* name = SDL_GameControllerName(pad);
    Log::info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
  }

  // Buttons are matched by their place on the pad: SDL's A is the bottom one, South. Buttons
  // without a match become Count, which pumpEvents passes on to Input like the others.
  static GamepadButton padButton(Uint8 b) {
    switch (b) {
      case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
      case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
      case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
      case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
      case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
      case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
      case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
      case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
      case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
      case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
      case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
      default: return GamepadButton::Count;
    }
  }

  // SDL's sticks point y down and span -32768..32767; the engine's point y up in [-1, 1].
  static std::pair<GamepadAxis, float> padAxis(Uint8 a, Sint16 raw) {
    // Dividing by 32767 maps full right to exactly 1, but -32768 to slightly below -1, hence the
    // clamp. It comes before the y axes are negated, so those stay in range too.
    float v = std::max(static_cast<float>(raw) / 32767.0f, -1.0f);
    switch (a) {
      case SDL_CONTROLLER_AXIS_LEFTX: return {GamepadAxis::LeftX, v};
      case SDL_CONTROLLER_AXIS_LEFTY: return {GamepadAxis::LeftY, -v};
      case SDL_CONTROLLER_AXIS_RIGHTX: return {GamepadAxis::RightX, v};
      case SDL_CONTROLLER_AXIS_RIGHTY: return {GamepadAxis::RightY, -v};
      // Triggers rest at 0 and only go up, so they end in 0 to 1 and need no flip.
      case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return {GamepadAxis::LeftTrigger, v};
      case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return {GamepadAxis::RightTrigger, v};
      default: return {GamepadAxis::Count, 0};
    }
  }

  // Runs on every pump, so a change to the cursor fields of Input takes effect in the next frame.
  // Locked means relative mode, with the cursor hidden even if cursorVisible is set; Confined
  // keeps it inside the window.
  void applyPointerState(const Input& in) {
    bool lock = in.cursorLock == CursorLockMode::Locked;
    if (SDL_GetRelativeMouseMode() != (lock ? SDL_TRUE : SDL_FALSE)) SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(window_, in.cursorLock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(in.cursorVisible && !lock ? SDL_ENABLE : SDL_DISABLE);
  }

  void listResolutions() {
    std::vector<Display::Resolution> list;
    // SDL gives a negative index when it cannot tell the screen; the first one is used then.
    int screen = std::max(0, SDL_GetWindowDisplayIndex(window_));
    for (int i = 0, n = SDL_GetNumDisplayModes(screen); i < n; ++i) {
      SDL_DisplayMode mode;
      if (SDL_GetDisplayMode(screen, i, &mode) != 0) continue;
      Display::Resolution r{mode.w, mode.h};
      // SDL lists a size once for each refresh rate and pixel format, so 1920 x 1080 at 60 and at
      // 144 Hz would show twice without this check.
      if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
    }
    Display::setResolutions(std::move(list));
  }

  // Mode, size and vsync change without a restart; an exclusive fullscreen takes the closest mode the
  // screen has to the size asked for.
  void applyDisplay() {
    // Noted before anything is tried, so a change that fails is warned about once, not again in
    // every frame.
    displayRevision_ = Display::revision();
    const Display::Settings& s = Display::settings();
    Display::Resolution size = s.resolution;
    // A width of 0 means no size was asked for, and the window's display mode is left alone.
    // Otherwise it is set before fullscreen is entered below, so the switch goes straight to it.
    if (s.mode == Display::WindowMode::fullscreen && size.width > 0) {
      SDL_DisplayMode wanted{}, closest{};
      wanted.w = size.width;
      wanted.h = size.height;
      if (SDL_GetClosestDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &wanted, &closest))
        SDL_SetWindowDisplayMode(window_, &closest);
    }
    Uint32 flags = s.mode == Display::WindowMode::fullscreen   ? SDL_WINDOW_FULLSCREEN
                   : s.mode == Display::WindowMode::borderless ? SDL_WINDOW_FULLSCREEN_DESKTOP
                                                               : 0;
    if (SDL_SetWindowFullscreen(window_, flags) != 0) Log::warning(std::string("The window mode cannot change: ") + SDL_GetError());
    // Comes after the mode change, so that the size goes to a window that has already left
    // fullscreen.
    if (s.mode == Display::WindowMode::windowed && size.width > 0) SDL_SetWindowSize(window_, size.width, size.height);
    // An uncapped run keeps the swap interval of 0 it started with, whatever the vsync setting
    // says.
    if (!uncapped_ && SDL_GL_SetSwapInterval(s.vsync ? 1 : 0) != 0)
      Log::warning(std::string("Vsync cannot change: ") + SDL_GetError());
  }

  void toggleFullscreen() {
    // SDL's desktop fullscreen flag contains the plain fullscreen bit, so the test holds for both
    // kinds and F11 leaves either. Display's settings are not touched; the next revision applies
    // them again.
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  void saveF12Screenshot() {
    std::string folder = Application::persistentDataPath() + "/screenshots";
    std::error_code ec;
    // With an error code this does not throw; if the folder cannot be made, writing the file fails
    // and saveScreenshot logs it.
    std::filesystem::create_directories(folder, ec);
    std::time_t t = std::time(nullptr);
    char name[64];
    // The name is exact to the second, so a second shot within the same second replaces the first.
    std::strftime(name, sizeof name, "ashgrove-%Y%m%d-%H%M%S.png", std::localtime(&t));
    saveScreenshot(folder + "/" + name);
  }

  void waitForTargetFrameRate() {
    int fps = Application::targetFrameRate();
    if (fps > 0 && !uncapped_) {
      // Counted from the end of the last wait: at 50 frames a second the next one ends no sooner
      // than 0.02 s later. It sleeps in short steps because a single long sleep could overshoot.
      double until = lastPresent_ + 1.0 / fps;
      while (now() < until) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Set to the real time, not to the planned one, so a late frame is not made up for by shorter
    // ones. Kept up without a limit too, so that switching one on starts from a fresh value.
    lastPresent_ = now();
  }

  static Vec2 toScreen(int x, int y, int height) {
    return {static_cast<float>(x), static_cast<float>(height - y)};
  }
  // SDL gives fingers as fractions of the window from the top left. With h at 800, a y of 0.25
  // becomes 600 from the bottom.
  static Vec2 fingerPosition(const SDL_TouchFingerEvent& f, int w, int h) {
    return {f.x * static_cast<float>(w), (1 - f.y) * static_cast<float>(h)};
  }
  // SDL numbers the middle button before the right one, while the engine puts right at 1 and
  // middle at 2. Others give -1, which pumpEvents drops.
  static int mouseButton(Uint8 b) {
    switch (b) {
      case SDL_BUTTON_LEFT: return 0;
      case SDL_BUTTON_RIGHT: return 1;
      case SDL_BUTTON_MIDDLE: return 2;
      default: return -1;
    }
  }

  // The window and context are owned as plain SDL handles and released in the destructor.
  SDL_Window* window_;
  SDL_GLContext context_;
  std::unique_ptr<GlDevice> device_;
  // Compared by address only, to notice a new Runtime.
  Runtime* attached_ = nullptr;
  SDL_GameController* pad_ = nullptr;
  bool screenshotRequested_ = false;
  bool uncapped_;
  // The Display revision last applied; pumpEvents acts when the two differ.
  unsigned displayRevision_ = 0;
  double frequency_ = 1, lastPresent_ = 0;
};

}  // namespace

// Returns null with the reason in error when SDL, the window, the context or the device fails,
// after undoing the steps already done. Missing gamepad support only gives a warning.
std::unique_ptr<Platform> makeSdlPlatform(const WindowSettings& settings, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display was found (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Pads arrive as device-added events, the ones present at start-up included.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::warning(std::string("No gamepad support: ") + SDL_GetError());
  // SDL reads these attributes when the window and context are created, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        settings.width, settings.height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    error = std::string("the window cannot open (") + SDL_GetError() + ")";
    SDL_Quit();
    return nullptr;
  }
  // The new context also becomes current on this thread, which the GlDevice relies on.
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("OpenGL 3.3 is not available (") + SDL_GetError() + ")";
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  // Vsync starts on unless the run is uncapped; applyDisplay may change it later.
  SDL_GL_SetSwapInterval(settings.uncapped ? 0 : 1);
  try {
    return std::make_unique<SdlPlatform>(window, context, settings);
  } catch (const std::exception& e) {
    // The half-built platform never took over the window and context, so they are released here,
    // in the order the destructor would use.
    error = e.what();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
}

}  // namespace engine
