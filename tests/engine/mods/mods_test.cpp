// Mods as a player drops them into the data folder: their order, how their files lie over the
// content, the player's choice, and every way a mod can be broken without harming the others.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/app/application.h"
#include "engine/app/files.h"
#include "engine/app/preferences.h"
#include "engine/assets/catalogue.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_file.h"
#include "engine/render/model.h"
#include "engine/mods/mods.h"
#include "mods/content_folder.h"

using namespace engine;

namespace {

// A fixture with a content folder from its base and a data folder of its own. A test writes mods
// with `mod` and `write`, calls `Mods::load`, then looks a mod up with `loaded` and reads the
// layered result through the catalogue.
class ModsFolder : public testing_support::ContentFolder {
 public:  // for the case table's lambdas
  ModsFolder() {
    // The path has to point at this test's own folder before the reload, so that the reload
    // happens with the new path in force.
    Application::setPersistentDataPath(data.path);
    Preferences::reload();
    // The content's own clip is a Square. The mods that replace it use another waveform or a sound
    // file, so the clip read back tells which layer it came from.
    write(content.path, "Sounds/Hit.json", R"({"type": "AudioClip", "waveform": "Square", "duration": 0.1})");
  }
  // The overlays are shared by the whole process. Left in place they would send the next test's
  // lookups into folders that are gone.
  ~ModsFolder() override { Content::setOverlays({}); }

  // `needs` is pasted into the manifest as raw JSON, so it must be a whole array such as
  // ["gamma"]. The name serves for both the folder and the manifest, since a mod whose two names
  // differ is refused.
  void mod(const std::string& name, const std::string& needs = "[]") {
    write(folder(name), "mod.json",
          R"({"name": ")" + name + R"(", "version": "1.0", "description": "a test mod", "needs": )" + needs + "}");
  }
  std::string folder(const std::string& name) const { return data.path + "/mods/" + name; }
  // Throws for a name that is not listed, so a mod missing altogether fails the test by name and
  // is not mistaken for one in a wrong state.
  const Mod& loaded(const std::string& name) {
    for (const Mod& m : Mods::list())
      if (m.name == name) return m;
    throw std::runtime_error("no mod " + name);
  }
  // Joins the errors one to a line, so that a single search covers them all whatever their order.
  static std::string errorsOf(const Mod& m) {
    std::string all;
    for (const std::string& e : m.errors) all += e + "\n";
    return all;
  }

  // As a member it exists before the constructor's body uses its path, and it goes only after the
  // destructor's body has cleared the overlays.
  testing_support::TempDir data;
};

TEST_F(ModsFolder, LoadNeedsFirstThenByNameAndLayEachFileOverTheContent) {
  // By name alone the order would be alpha, beta, gamma. Since beta needs gamma, gamma has to move
  // ahead of it, which gives alpha, gamma, beta.
  mod("beta", R"(["gamma"])");
  mod("alpha");
  mod("gamma");
  write(folder("gamma"), "Sounds/Hit.json", R"({"type": "AudioClip", "waveform": "Noise", "duration": 0.2})");
  write(folder("beta"), "Sounds/Hit.json", R"({"type": "AudioClip", "waveform": "Sine", "duration": 0.3})");
  // A path the content does not have: this file adds an asset where the other two replace one.
  write(folder("alpha"), "Sounds/New.json", R"({"type": "AudioClip"})");

  std::vector<std::string> order;
  for (const Mod& m : Mods::load()) {
    order.push_back(m.name);
    EXPECT_EQ(m.state, Mod::State::On) << errorsOf(m);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"alpha", "gamma", "beta"}));
  AssetCatalogue catalogue;
  EXPECT_EQ(catalogue.load<AudioClip>("Sounds/Hit")->waveform, Waveform::Sine) << "the last mod in load order wins";
  // Sounds/Hit lies in the content and in two mods, yet it is listed once, beside the one alpha
  // adds.
  EXPECT_EQ(AssetCatalogue::assetPathsIn("Sounds"), (std::vector<std::string>{"Sounds/Hit", "Sounds/New"}));
}

TEST_F(ModsFolder, AModTurnedOffStaysOffAndItsFilesAreNotRead) {
  mod("quiet");
  write(folder("quiet"), "Sounds/Hit.json", R"({"type": "AudioClip", "waveform": "Noise"})");
  // The choice has to be made before the load, which is what acts on it.
  Mods::setWanted("quiet", false);
  Mods::load();
  EXPECT_EQ(loaded("quiet").state, Mod::State::Off);
  // The content folder itself is the one layer left.
  EXPECT_EQ(Content::layers().size(), 1u);
  // The fallback is 1, so a 0 can only come from a stored value.
  EXPECT_EQ(Preferences::getInt("mod.quiet", 1), 0) << "the choice is kept in the preferences";
  EXPECT_EQ(AssetCatalogue().load<AudioClip>("Sounds/Hit")->waveform, Waveform::Square);
}

TEST_F(ModsFolder, ABrokenModIsLeftOffWithItsFileAndProblemWhileTheOthersLoad) {
  // `make` builds the broken mod, always under the name "bad"; `file` and `problem` are pieces of
  // text that its errors must contain.
  struct Case {
    const char* what;
    std::function<void(ModsFolder&)> make;
    const char* file;
    const char* problem;
  };
  // Makes a case whose manifest is sound and whose one extra file is at fault. The bytes are
  // captured by value because the returned lambda runs long after this call has ended; the path
  // may stay a pointer, as the callers pass literals.
  auto file = [](const char* path, std::string bytes) {
    return [path, bytes](ModsFolder& t) {
      t.mod("bad");
      write(t.folder("bad"), path, bytes);
    };
  };
  std::vector<Case> cases{
      {"a broken manifest", [](ModsFolder& t) { write(t.folder("bad"), "mod.json", "{\"name\": "); }, "mod.json", "bad"},
      {"no manifest", [](ModsFolder& t) { write(t.folder("bad"), "Sounds/A.json", "{}"); }, "mod.json", "needs a manifest"},
      {"a manifest naming another mod", [](ModsFolder& t) { write(t.folder("bad"), "mod.json", R"({"name": "other", "version": "1"})"); },
       "mod.json", "differs from the mod's folder"},
      {"a need that is not installed", [](ModsFolder& t) { t.mod("bad", R"(["ghost"])"); }, "mod.json", "\"ghost\" is not installed"},
      {"needs in a cycle",
       [](ModsFolder& t) {
         t.mod("bad", R"(["loop"])");
         t.mod("loop", R"(["bad"])");
       },
       "mod.json", "cycle among bad, loop"},
      {"a path out with ..", file("Sounds/Out.json", R"({"type": "AudioClip", "file": "../../../etc/passwd"})"), "Sounds/Out.json",
       "\"..\""},
      {"an absolute path", file("Sounds/Out.json", R"({"type": "AudioClip", "file": "/etc/passwd"})"), "Sounds/Out.json",
       "relative to the content folder"},
      {"a link leading out",
       [](ModsFolder& t) {
         t.mod("bad");
         // `mod` writes the manifest alone, and creating a link does not create the folders above
         // it.
         std::filesystem::create_directories(t.folder("bad") + "/Sounds");
         std::filesystem::create_symlink("/etc", t.folder("bad") + "/Sounds/etc");
       },
       "Sounds/etc", "a link leading out of the mod's folder"},
      {"a sound that does not decode", file("Sounds/Bad.ogg", "OggS but not really"), "Sounds/Bad.ogg", "not a sound file"},
      {"a model that does not decode", file("Models/Bad.gltf", "{\"asset\": 7}"), "Models/Bad.gltf", "not a glTF 2.0 model"},
      {"a model over the vertex limit", file("Models/Huge.glb", glb(Model::maxVertices + 3)), "Models/Huge.glb",
       "more than 200000 vertices"},
      {"a texture over the size limit", file("Models/Wide.glb", glb(3, Model::maxTextureSize + 1)), "Models/Wide.glb",
       "larger than 2048x2048"},
      {"a texture whose PNG chunk claims more than the file holds",
       file("Models/Lie.gltf", readFile(ASHGROVE_SOURCE_DIR "/tests/fuzz/models/png_chunk_longer_than_the_file.gltf")),
       "Models/Lie.gltf", "damaged PNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the files of the case before would stay in "bad", and "loop" would still be
    // installed after the cycle case.
    std::filesystem::remove_all(data.path + "/mods");
    // A sound mod beside the broken one in every case, to show that the failure stays with the mod
    // that caused it.
    mod("fine");
    write(folder("fine"), "Sounds/Fine.json", R"({"type": "AudioClip"})");
    c.make(*this);
    Mods::load();
    const Mod& bad = loaded("bad");
    EXPECT_EQ(bad.state, Mod::State::Failed);
    std::string errors = errorsOf(bad);
    EXPECT_NE(errors.find("mod \"bad\""), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.file), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.problem), std::string::npos) << errors;
    EXPECT_EQ(loaded("fine").state, Mod::State::On) << errorsOf(loaded("fine"));
    // The whole list is compared, so a layer from "bad", or from "loop" in the cycle case, would
    // fail here.
    EXPECT_EQ(Content::layers(), (std::vector<std::string>{content.path, folder("fine")})) << "only the sound mod lies over the content";
  }
}

TEST_F(ModsFolder, AModNeedingOneThatFailedOrIsOffIsLeftOffToo) {
  mod("base");
  mod("addon", R"(["base"])");
  // Overwrites the manifest just written, so "base" is installed but fails, which is another
  // matter than a need that is missing.
  write(folder("base"), "mod.json", "not json");
  Mods::load();
  EXPECT_EQ(loaded("addon").state, Mod::State::Failed);
  EXPECT_NE(errorsOf(loaded("addon")).find("the mod \"base\" is failed"), std::string::npos) << errorsOf(loaded("addon"));

  // Puts a good manifest back, so that from here only the player's choice keeps "base" out and the
  // reason given must change from failed to off.
  mod("base");
  Mods::setWanted("base", false);
  Mods::load();
  EXPECT_NE(errorsOf(loaded("addon")).find("the mod \"base\" is off"), std::string::npos) << errorsOf(loaded("addon"));
}

TEST_F(ModsFolder, ASoundFileIsDecodedOnceAtTheMixersRate) {
  mod("ogg");
  std::filesystem::create_directories(folder("ogg") + "/Sounds");
  std::filesystem::copy_file(std::string(ASHGROVE_SOURCE_DIR) + "/tests/mods/TestMod/Sounds/Combat/Punch.ogg",
                             folder("ogg") + "/Sounds/Hit.ogg");
  // The clip names its sound relative to the content root, though the file exists only in the mod,
  // so it has to be found through the layers.
  write(folder("ogg"), "Sounds/Hit.json", R"({"type": "AudioClip", "file": "Sounds/Hit.ogg", "volume": 1})");
  Mods::load();
  ASSERT_EQ(loaded("ogg").state, Mod::State::On) << errorsOf(loaded("ogg"));
  auto clip = AssetCatalogue().load<AudioClip>("Sounds/Hit");
  // Samples kept at 22050 Hz but counted at 44100 would give 0.15 s, far outside the tolerance.
  EXPECT_NEAR(clip->length(), 0.3f, 0.01f) << "22050 Hz resampled to the mixer's 44100";
  // The peak shows that real sound came out: above 0.2 it is not silence, and up to 1 it stays
  // within full scale.
  float loudest = 0;
  for (float s : clip->samples()) loudest = std::max(loudest, std::abs(s));
  EXPECT_GT(loudest, 0.2f);
  EXPECT_LE(loudest, 1.0f);
  EXPECT_EQ(SoundFile::load("Sounds/Hit.ogg"), SoundFile::load("Sounds/Hit.ogg")) << "decoded once, then shared";
}

}  // namespace
