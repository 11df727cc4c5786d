#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "support/picture.h"
#include "support/process.h"
#include "support/stub_server.h"
#include "support/temp_dir.h"

// The front end as a player meets it: the game started with no flags in a window on a virtual display,
// played by input scripts (positions from the bottom-left corner), and a picture of each screen.

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

class FrontEndScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (!haveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no display to draw on";
  }
  // Runs the game from the main menu with the script and returns the last frame's picture file.
  fs::path shoot(const std::string& name, const std::string& script, int frames, const std::string& flags = "") {
    fs::path scriptFile = fs::path(dir.path) / (name + ".script"), shot = fs::path(dir.path) / (name + ".png");
    // The stream is a temporary that closes here, so the script is complete before the game starts
    // reading it.
    std::ofstream(scriptFile) << script;
    Outcome o = run(underXvfb(std::string(ASHGROVE_EXE) + " --frame-time 0.0166667 --frames " + std::to_string(frames) +
                              " --input-script " + scriptFile.string() + " --screenshot " + shot.string() +
                              " --data-dir " + dir.path + " " + flags));
    // An ASSERT cannot be used in a function that returns a value. The callers' loaded() check
    // stops the test if the picture is missing.
    EXPECT_EQ(o.exitCode, 0) << o.output;
    return shot;
  }
  // Runs the game once for each name, for a single frame, in the data folder that shoot() uses
  // too, so it has to come before the picture is taken. The single quotes keep the space in "Night
  // Raid" inside one argument.
  void makeWorlds() {
    for (const char* w : {"Meadow", "Night Raid", "Fortress"})
      ASSERT_EQ(run(std::string(ASHGROVE_EXE) + " --headless --frames 1 --data-dir " + dir.path + " --world '" + w + "'").exitCode, 0);
  }
  // Spreads a click over three frames: clickAt(12, 473, 254) moves on frame 12, presses on 13 and
  // releases on 14. The y is a script position, counted from the bottom.
  static std::string clickAt(int frame, int x, int y) {
    return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 1) + " button 0 down\n" + std::to_string(frame + 2) + " button 0 up\n";
  }
  TempDir dir;
};

// Ranges instead of one exact colour, so that shading and blending at the sampled point do not
// matter.
bool orange(Pixel p) { return p.r > 170 && p.g > 60 && p.g < 120 && p.b < 70; }
bool dark(Pixel p) { return p.r + p.g + p.b < 90; }
int brightness(Pixel p) { return p.r + p.g + p.b; }
// Bright samples along a row, as text leaves them.
int litAlong(const Picture& pic, int y, int fromX, int toX, int above = 300) {
  // Takes every third pixel, so the largest possible count is about a third of the width: from 62
  // to 440 there are 126 samples.
  int lit = 0;
  for (int x = fromX; x < toX; x += 3) lit += brightness(pic.at(x, y)) > above;
  return lit;
}

// Main screen buttons (from the top): Play (and Join at its right) 294, Character 374, Settings 454, Exit 534.
const std::string openPlay = "5 move 250 426\n6 button 0 down\n7 button 0 up\n";

TEST_F(FrontEndScreenshot, TheMainMenuHasATitleButtonsABackdropAndTheBanner) {
  Picture pic(shoot("menu", "", 20));
  ASSERT_TRUE(pic.loaded());
  EXPECT_TRUE(orange(pic.at(90, 294))) << "Play button " << pic.at(90, 294);
  EXPECT_LT(brightness(pic.at(90, 374)), 250) << "Character button " << pic.at(90, 374);
  EXPECT_GT(litAlong(pic, 130, 62, 440), 20) << "title letters";
  // One point each from open sky, the ground and the strip at the bottom; the checks compare
  // channels with each other, which holds over a range of shades.
  Pixel sky = pic.at(1240, 30), grass = pic.at(1150, 600), banner = pic.at(200, 700);
  EXPECT_GT(sky.b, sky.r) << "sky " << sky;
  EXPECT_GT(grass.g, grass.b + 20) << "grass " << grass;
  EXPECT_GT(brightness(banner), 600) << "banner strip " << banner;
}

TEST_F(FrontEndScreenshot, TheWorldListShowsThreeWorlds) {
  makeWorlds();
  Picture pic(shoot("list", openPlay, 20));
  ASSERT_TRUE(pic.loaded());
  for (int y : {211, 305, 399}) EXPECT_TRUE(orange(pic.at(820, y))) << "Play button of the row at " << y << " " << pic.at(820, y);
  // The rows are 94 pixels apart (211, 305, 399), so a fourth world's button would be at 493.
  EXPECT_FALSE(orange(pic.at(820, 493))) << "no fourth world";
  // Each name is sampled 15 pixels above its row's button point.
  for (int y : {196, 290, 384}) EXPECT_GT(litAlong(pic, y, 214, 400), 5) << "a world's name at " << y;
  EXPECT_TRUE(orange(pic.at(940, 650))) << "New world button";
}

// Its three tabs, each picture after a click on the tab (tabs at 180 from the top: 190, 400, 610; sampled at a corner, clear of their names).
// Worlds named in Polish and in Russian show their names in the list (the font's glyphs are held by
// FontTest; the picture, in the build folder, is for a person to read).
TEST_F(FrontEndScreenshot, WorldNamesInPolishAndRussianShowAsTyped) {
  for (const char* w : {"Zażółć gęślą jaźń", "Ночная Москва"})
    ASSERT_EQ(run(std::string(ASHGROVE_EXE) + " --headless --frames 1 --data-dir " + dir.path + " --world '" + w + "'").exitCode, 0);
  Picture pic(shoot("list-scripts", openPlay, 20));
  ASSERT_TRUE(pic.loaded());
  for (int y : {196, 290}) EXPECT_GT(litAlong(pic, y, 214, 560), 12) << "a world's name at " << y;
  fs::create_directories(fs::path(ASHGROVE_BINARY_DIR) / "screenshots" / "frontend");
  fs::copy_file(fs::path(dir.path) / "list-scripts.png", fs::path(ASHGROVE_BINARY_DIR) / "screenshots" / "frontend" / "list-scripts.png",
                fs::copy_options::overwrite_existing);
}

TEST_F(FrontEndScreenshot, TheSettingsScreenInItsThreeTabs) {
  const std::string openSettings = "5 move 250 266\n6 button 0 down\n7 button 0 up\n";
  auto tabPixel = [](Pixel p) { return p.b > p.r + 25; };  // the chosen tab is tinted blue
  Picture controls(shoot("settings-controls", openSettings, 20));
  ASSERT_TRUE(controls.loaded());
  EXPECT_TRUE(tabPixel(controls.at(100, 166))) << "Controls chosen " << controls.at(100, 166);
  EXPECT_FALSE(tabPixel(controls.at(310, 166))) << controls.at(310, 166);
  EXPECT_GT(litAlong(controls, 245, 130, 230), 5) << "the first action's name";
  EXPECT_GT(litAlong(controls, 245, 430, 570), 0) << "its key";
  EXPECT_GT(litAlong(controls, 445, 590, 730), 5) << "the fire action's pad trigger";

  Picture display(shoot("settings-display", openSettings + clickAt(12, 400, 540), 20));
  ASSERT_TRUE(display.loaded());
  EXPECT_TRUE(tabPixel(display.at(310, 166))) << "Display chosen " << display.at(310, 166);
  Pixel fov = display.at(915, 249), fovRest = display.at(1060, 249);
  EXPECT_GT(fov.r, 200) << "field of view 70 of 60-110 fills the left of its bar " << fov;
  EXPECT_LT(brightness(fovRest), 200) << fovRest;
  EXPECT_GT(brightness(display.at(400, 249)), brightness(display.at(200, 500))) << "the window drop-down stands out";

  Picture audio(shoot("settings-audio", openSettings + clickAt(12, 610, 540), 20));
  ASSERT_TRUE(audio.loaded());
  EXPECT_TRUE(tabPixel(audio.at(520, 166))) << "Audio chosen " << audio.at(520, 166);
  Pixel volume = audio.at(600, 249), autosaveRest = audio.at(600, 305);
  EXPECT_GT(volume.r, 200) << "volume at 100% " << volume;
  EXPECT_GT(volume.g, 140) << volume;
  EXPECT_LT(brightness(autosaveRest), 200) << "5 of 30 minutes leaves the right of the bar empty " << autosaveRest;
  EXPECT_GT(litAlong(audio, 305, 680, 730, 250), 0) << "the minutes beside it";
}

TEST_F(FrontEndScreenshot, TheCharacterScreenWithItsOptionsAndThePreview) {
  // Character, then the dark skin and the blonde hair.
  std::string script = "5 move 250 346\n6 button 0 down\n7 button 0 up\n" + clickAt(12, 473, 254) + clickAt(18, 289, 396);
  Picture pic(shoot("character", script, 30));
  ASSERT_TRUE(pic.loaded());
  // The dark and blonde points are the very ones clicked in the script: 720 - 254 = 466 and 720 -
  // 396 = 324. From here on the local named dark hides the function of that name.
  Pixel light = pic.at(105, 466), dark = pic.at(473, 466), blonde = pic.at(289, 324);
  EXPECT_GT(brightness(light), brightness(dark) + 200) << light << " vs " << dark;
  EXPECT_GT(blonde.r, blonde.b + 60) << "blonde swatch " << blonde;
  // Two points on the preview itself, so the choices are checked where they are worn and not just
  // on the swatches.
  Pixel face = pic.at(880, 228), hair = pic.at(882, 185);
  EXPECT_LT(brightness(face), 330) << "the preview wears the dark skin at once " << face;
  EXPECT_GT(hair.r, hair.b + 50) << "and the blonde hair " << hair;
}

TEST_F(FrontEndScreenshot, TheConsoleShowsTheLogAndRunsCommands) {
  // The typing comes four frames after the key is released, when the console is open, and Return
  // waits two frames more for the text to arrive.
  std::string script = "5 press BackQuote\n6 release BackQuote\n10 type version\n12 press Return\n13 release Return\n";
  Picture pic(shoot("console", script, 30));
  ASSERT_TRUE(pic.loaded());
  EXPECT_TRUE(dark(pic.at(900, 280))) << "console panel " << pic.at(900, 280);
  EXPECT_TRUE(orange(pic.at(1160, 343))) << "Enter button";
  EXPECT_GT(litAlong(pic, 50, 20, 400, 200), 5) << "a log line across the top";
}

TEST_F(FrontEndScreenshot, TheRewardedVideoStandInCountsDown) {
  // World list, New world, then the bonus kit once the video has loaded.
  std::string script = openPlay + clickAt(12, 1066, 70) + clickAt(90, 610, 360);
  // The click on the bonus kit ends on frame 92, so the picture at frame 130 shows the video a
  // little over half a second in, with the countdown still running.
  Picture pic(shoot("video", script, 130));
  ASSERT_TRUE(pic.loaded());
  EXPECT_TRUE(dark(pic.at(200, 400))) << "full-screen panel " << pic.at(200, 400);
  Pixel badge = pic.at(30, 30);
  EXPECT_GT(badge.r, 200) << "advertisement badge " << badge;
  EXPECT_GT(litAlong(pic, 380, 600, 680), 2) << "the countdown number";
}

// The seed newcomer.script was planned for, as its first line names it.
std::string plannedSeed() {
  std::ifstream planned(fs::path(ASHGROVE_SOURCE_DIR) / "tests/game/frontend/newcomer.script");
  std::string first;
  std::getline(planned, first);
  std::smatch seed;
  return std::regex_search(first, seed, std::regex("--seed (\\d+)")) ? seed[1].str() : "1";
}

// A newcomer's first minutes, played in one run from an empty data folder by newcomer.script (made by
// plan_newcomer.py): the menu, a new world and its loading, the walk into the town, the fire axe taken,
// a zombie killed, the pause panel, back to the menu, the world in the list, and in again with the axe.
TEST_F(FrontEndScreenshot, ANewcomerTakesAnAxeKillsAZombieLeavesAndComesBackWithTheAxe) {
  fs::path shots = fs::path(ASHGROVE_BINARY_DIR) / "screenshots" / "newcomer";
  std::error_code ignored;
  fs::remove_all(shots, ignored);  // no picture of an earlier run may pass for this one's
  fs::create_directories(shots);
  // the script's pictures go to the screenshot folder; the run lasts to its last step
  std::ifstream planned(fs::path(ASHGROVE_SOURCE_DIR) / "tests/game/frontend/newcomer.script");
  ASSERT_TRUE(planned) << "newcomer.script is missing";
  std::string script, line;
  int lastFrame = 0;
  while (std::getline(planned, line)) {
    if (auto at = line.find(" screenshot "); at != std::string::npos)
      line = line.substr(0, at) + " screenshot " + (shots / line.substr(at + 12)).string();
    if (!line.empty() && line[0] != '#') lastFrame = std::max(lastFrame, std::stoi(line));
    script += line + "\n";
  }
  fs::path scriptFile = fs::path(dir.path) / "newcomer.script", report = fs::path(dir.path) / "report.json";
  std::ofstream(scriptFile) << script;
  Outcome o = run(underXvfb(std::string(ASHGROVE_EXE) + " --seed " + plannedSeed() + " --frame-time 0.05 --frames " +
                            std::to_string(lastFrame) + " --input-script " + scriptFile.string() + " --report " +
                            report.string() + " --data-dir " + dir.path));
  ASSERT_EQ(o.exitCode, 0) << o.output;

  auto salmon = [](Pixel p) { return p.r > 200 && p.g < 150 && p.b < 130; };  // the axe's icon
  auto blood = [](Pixel p) { return p.r > 90 && p.g < 25 && p.b < 25; };
  {
    Picture menu(shots / "menu.png");
    ASSERT_TRUE(menu.loaded());
    EXPECT_TRUE(orange(menu.at(90, 294))) << "the main menu's Play button " << menu.at(90, 294);
  }
  {
    Picture name(shots / "name.png");
    ASSERT_TRUE(name.loaded());
    EXPECT_GT(brightness(name.at(700, 251)), 600) << "the name field " << name.at(700, 251);
    EXPECT_TRUE(name.any(350, 240, 480, 262, [](Pixel p) { return brightness(p) < 150; })) << "with the name typed in it";
    EXPECT_TRUE(orange(name.at(620, 549))) << "Create and play";
  }
  {
    Picture loading(shots / "loading.png");
    ASSERT_TRUE(loading.loaded());
    EXPECT_TRUE(dark(loading.at(640, 150))) << "loading backdrop";
    EXPECT_GT(litAlong(loading, 329, 570, 710, 200), 3) << "the percentage";
    EXPECT_TRUE(loading.any(440, 364, 460, 376, [](Pixel p) { return p.g > 150 && p.r < 120; })) << "the bar";
  }
  for (const char* shot : {"world.png", "picked.png", "killed.png", "again.png"}) {
    Picture world(shots / shot);
    ASSERT_TRUE(world.loaded()) << shot;
    Pixel health = world.at(200, 609);
    EXPECT_GT(health.r, health.g + 100) << shot << ": the health bar " << health;
    bool axeInHotbar = world.any(576, 632, 632, 688, salmon);
    EXPECT_EQ(axeInHotbar, std::string(shot) != "world.png") << shot << ": the axe's icon in the first hotbar cell";
    EXPECT_FALSE(world.any(648, 640, 704, 688, salmon)) << shot << ": the second cell stays empty";
  }
  {
    Picture picked(shots / "picked.png");
    EXPECT_TRUE(picked.any(470, 450, 510, 490, salmon)) << "the pickup's message with the axe's icon";
    EXPECT_TRUE(picked.any(520, 460, 670, 478, [](Pixel p) { return p.r > 200 && p.g > 190; })) << "and its words";
  }
  {
    Picture killed(shots / "killed.png");
    EXPECT_TRUE(killed.any(480, 380, 800, 625, blood)) << "blood where the zombie fell, below the middle of the view";
  }
  {
    Picture paused(shots / "paused.png");
    ASSERT_TRUE(paused.loaded());
    Pixel resume = paused.at(480, 319), health = paused.at(120, 609);
    EXPECT_GT(resume.b, resume.r + 40) << "the pause panel over the world " << resume;
    EXPECT_GT(health.r, health.g + 20) << "the health bar of the player in the world " << health;
  }
  {
    Picture list(shots / "list.png");
    ASSERT_TRUE(list.loaded());
    EXPECT_TRUE(orange(list.at(820, 211))) << "the world is listed";
    EXPECT_GT(litAlong(list, 196, 214, 400), 5) << "with its name";
    EXPECT_FALSE(orange(list.at(820, 305))) << "once";
  }
  std::ifstream in(report);
  nlohmann::json state = nlohmann::json::parse(in);
  EXPECT_EQ(state["scene"], "Game");
  EXPECT_EQ(state["world"], "First Steps");
  EXPECT_EQ(state["player"]["hotbar"][0], "Fire Axe") << state["player"].dump();
  EXPECT_GE(state["zombies"]["killed"].get<int>(), 1);
  EXPECT_TRUE(fs::exists(fs::path(dir.path) / "savegame" / "First Steps.save")) << "saved when it was left";
}

// The guide followed from its first hint to its end, headless: the newcomer's run with the map opened and
// closed on the way into town and the inventory opened and closed once the axe is taken. Each hint stays
// until its task is done: half-way it asks for the pickup, at the end it is gone and stays off.
TEST(FrontEndHeadless, TheGuideLeadsTheNewcomerFromItsFirstHintToItsEnd) {
  std::ifstream planned(fs::path(ASHGROVE_SOURCE_DIR) / "tests/game/frontend/newcomer.script");
  ASSERT_TRUE(planned) << "newcomer.script is missing";
  std::vector<std::pair<int, std::string>> steps;
  for (std::string line; std::getline(planned, line);)
    if (!line.empty() && line[0] != '#') steps.emplace_back(std::stoi(line), line.substr(line.find(' ') + 1));
  // The moments of the plan, wherever a new plan puts them: the first look, the arrival in the warehouse,
  // the axe taken and the zombie killed.
  auto frameOf = [&](const std::string& step) {
    for (const auto& [frame, s] : steps)
      if (s.starts_with(step)) return frame;
    ADD_FAILURE() << "newcomer.script has no " << step;
    return 0;
  };
  int looked = frameOf("look"), arrived = frameOf("release W"), taken = frameOf("press F"),
      killed = frameOf("screenshot killed.png");
  std::erase_if(steps, [](const auto& step) { return step.second.starts_with("screenshot"); });
  for (int i : {0, 3}) steps.insert(steps.end(), {{arrived - 17 + i, "press M"}, {arrived - 16 + i, "release M"}});
  for (int i : {0, 2}) steps.insert(steps.end(), {{taken + 1 + i, "press B"}, {taken + 2 + i, "release B"}});
  std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  TempDir dir;
  fs::path script = fs::path(dir.path) / "guide.script";
  {
    std::ofstream out(script);
    for (const auto& [frame, step] : steps) out << frame << " " << step << "\n";
  }
  auto guideAt = [&](int frames) {
    fs::path report = fs::path(dir.path) / "report.json";
    std::error_code ignored;
    fs::remove_all(fs::path(dir.path) / "run", ignored);
    Outcome o = run(std::string(ASHGROVE_EXE) + " --headless --seed " + plannedSeed() + " --frame-time 0.05 --frames " + std::to_string(frames) +
                    " --input-script " + script.string() + " --report " + report.string() + " --data-dir " +
                    (fs::path(dir.path) / "run").string());
    EXPECT_EQ(o.exitCode, 0) << o.output;
    std::ifstream in(report);
    return nlohmann::json::parse(in)["player"]["guide"];
  };
  auto early = guideAt(looked - 1);
  EXPECT_EQ(early["step"], 0);
  EXPECT_EQ(early["hint"], "Move the mouse to look around");
  auto halfWay = guideAt(arrived + 7);  // looked, walked, saw the map, is in the warehouse
  EXPECT_EQ(halfWay["step"], 4);
  EXPECT_EQ(halfWay["hint"], "Look at an item and press F to pick it up");
  auto end = guideAt(killed + 1);  // took the axe, looked in the backpack, swung at a zombie
  EXPECT_EQ(end["step"], 7);
  EXPECT_EQ(end["hint"], "");
}

// H puts the guide away for good: the next visit to the world starts without it.
TEST(FrontEndHeadless, HDismissesTheGuideAndItStaysOff) {
  TempDir dir;
  auto guideAfter = [&](const std::string& script, const std::string& world) {
    fs::path input = fs::path(dir.path) / "input.script", report = fs::path(dir.path) / "report.json";
    std::ofstream(input) << script;
    Outcome o = run(std::string(ASHGROVE_EXE) + " --headless --frame-time 0.05 --frames 117 --world " + world +
                    " --input-script " + input.string() + " --report " + report.string() + " --data-dir " + dir.path);
    EXPECT_EQ(o.exitCode, 0) << o.output;
    std::ifstream in(report);
    return nlohmann::json::parse(in)["player"]["guide"];
  };
  EXPECT_EQ(guideAfter("", "Meadow")["step"], 0) << "a new player starts with the first hint";
  auto dismissed = guideAfter("97 press H\n98 release H\n", "Meadow");
  EXPECT_EQ(dismissed["hint"], "");
  EXPECT_EQ(guideAfter("", "Orchard")["hint"], "") << "nor does another world bring it back";
}

// The same first steps without a window: a script alone makes the world through the menus.
TEST(FrontEndHeadless, AScriptMakesAWorldThroughTheMenus) {
  TempDir dir;
  fs::path script = fs::path(dir.path) / "make.script";
  // The same two clicks as in the windowed tests, on Play and then New world. The name is typed on
  // frame 18, after the second click has ended on frame 14, and Return on frame 22 creates the
  // world without a further click.
  std::ofstream(script) << "5 move 250 426\n6 button 0 down\n7 button 0 up\n"
                           "12 move 1066 70\n13 button 0 down\n14 button 0 up\n18 type Scripted\n22 press Return\n";
  Outcome o = run(std::string(ASHGROVE_EXE) + " --headless --frames 40 --input-script " + script.string() +
                  " --data-dir " + dir.path);
  ASSERT_EQ(o.exitCode, 0) << o.output;
  // The typed name has to come back as the file's name, which shows that the text reached the name
  // field.
  EXPECT_TRUE(fs::exists(fs::path(dir.path) / "savegame" / "Scripted.save")) << o.output;
  EXPECT_NE(o.output.find("Advertising SDK initialized successfully"), std::string::npos);
}

// Join beside Play, the address typed into the field that has the keyboard, a click on the name field, the
// name and Return: a server that has the name already says so in the screen.
TEST_F(FrontEndScreenshot, TheJoinScreenTellsWhyTheServerRefused) {
  ServedStub server([](StubServer& s, PeerId peer, const NetMessage& m) {
    if (!std::holds_alternative<HelloMessage>(m)) return;
    s.send(peer, RefusedMessage{RefusalReason::NameInUse});
    s.host->disconnect(peer, 0);
  });
  const std::string script = "5 move 374 426\n6 button 0 down\n7 button 0 up\n"
                             "10 type 127.0.0.1:" + std::to_string(server.port()) + "\n" + clickAt(12, 284, 420) +
                             "16 type Ada\n18 press Return\n19 release Return\n";
  Picture pic(shoot("join", script, 60));
  server.stop();
  fs::create_directories(fs::path(ASHGROVE_BINARY_DIR) / "screenshots" / "frontend");
  fs::copy_file(fs::path(dir.path) / "join.png", fs::path(ASHGROVE_BINARY_DIR) / "screenshots" / "frontend" / "join.png",
                fs::copy_options::overwrite_existing);
  ASSERT_TRUE(pic.loaded());
  ASSERT_EQ(server.stub().all<HelloMessage>().size(), 1u);
  // Dark letters on the light fields, the refusal in red below them (samples are 5 by 5 averages).
  auto letters = [&](int y, auto is) {
    int n = 0;
    for (int x = 78; x < 450; x += 2) n += is(pic.at(x, y));
    return n;
  };
  EXPECT_GT(brightness(pic.at(400, 188)), 600) << "the address field " << pic.at(400, 188);
  EXPECT_GT(letters(188, [](Pixel p) { return brightness(p) < 600; }), 20) << "the address typed";
  EXPECT_GT(letters(300, [](Pixel p) { return brightness(p) < 600; }), 5) << "the name typed";
  EXPECT_GT(letters(362, [](Pixel p) { return p.r > 60 && p.r > p.g + 30; }), 20) << "the refusal in red under the fields";
  EXPECT_TRUE(orange(pic.at(120, 520))) << "Try again " << pic.at(120, 520);
}

}  // namespace
