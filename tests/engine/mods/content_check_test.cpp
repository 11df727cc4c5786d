// The content check as a modder runs it: one fault of each kind is found and named with its file,
// field and value (and the file that named it), and several faults are listed in one run.
#include <gtest/gtest.h>

#include "engine/app/files.h"
#include "engine/mods/content_check.h"
#include "mods/content_folder.h"

using namespace engine;

namespace {

// Builds a small sound project whose files name each other: the scene list names the yard, the
// yard places the crate, and the crate uses the red material. The sound clip is named by no other
// file. The base class has already made the scratch folder current when these files are written.
class ContentCheck : public testing_support::ContentFolder {
 protected:
  ContentCheck() {
    add("Materials/Red.json", R"({"type": "Material", "color": "#ff0000"})");
    add("Sounds/Beep.json", R"({"type": "AudioClip", "waveform": "Sine"})");
    add("Templates/Crate.json",
        R"({"object": {"name": "Crate", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "materials": ["Materials/Red"]}]}})");
    add("Scenes/build.json", R"({"scenes": [{"index": 0, "name": "Yard", "file": "Scenes/Yard"}]})");
    add("Scenes/Yard.json", R"({"objects": [{"name": "Crate", "template": "Templates/Crate"}]})");
    add("Models/Cube.json", R"({"type": "Model", "file": "Models/Cube.glb"})");
    add("Models/Cube.glb", glb(3));
  }
  // Writing to an existing path replaces the file, which is how the tests below break sound
  // content.
  void add(const std::string& path, const std::string& bytes) { write(content.path, path, bytes); }
  std::string file(const std::string& path) const { return content.path + "/" + path; }
};

// The baseline for the other tests: if the untouched folder gave errors, finding one after a
// change would prove nothing.
TEST_F(ContentCheck, SoundContentHasNoErrors) { EXPECT_EQ(checkContent(), std::vector<std::string>{}); }

TEST_F(ContentCheck, EachKindOfFaultIsFoundWithItsFileFieldValueAndReferrer) {
  struct Case {
    const char* what;
    const char* path;
    const char* bytes;
    std::vector<std::string> mentions;  // in the first error
  };
  // Each case replaces a file from the constructor or adds one that nothing names, such as the
  // noise and the logo, so files must be checked even when no asset refers to them.
  const std::vector<Case> cases{
      {"a field of the wrong kind", "Materials/Red.json", R"({"type": "Material", "color": true})",
       {"Materials/Red.json", "field 'color'"}},
      {"a file that is not JSON", "Sounds/Beep.json", "{\"type\": ", {"Sounds/Beep.json"}},
      {"an unknown waveform", "Sounds/Beep.json", R"({"type": "AudioClip", "waveform": "Triangle"})",
       {"Sounds/Beep.json", "field 'waveform'", "\"Triangle\""}},
      {"a template naming a missing asset", "Templates/Crate.json",
       R"({"object": {"name": "Crate", "components": [{"type": "MeshRenderer", "materials": ["Materials/Blue"]}]}})",
       {"Templates/Crate.json", "materials[0]", "Materials/Blue.json: missing"}},
      {"an unknown class", "Materials/Red.json", R"({"type": "Paint"})", {"Materials/Red.json", "\"Paint\""}},
      {"a scene list naming a missing scene", "Scenes/build.json",
       R"({"scenes": [{"index": 0, "name": "Yard", "file": "Scenes/Field"}]})", {"Scenes/build.json", "\"Scenes/Field\""}},
      {"a sound file that does not decode", "Sounds/Noise.wav", "RIFF....WAVEjunk", {"Sounds/Noise.wav", "not a sound file"}},
      {"a clip naming a missing file", "Sounds/Beep.json", R"({"type": "AudioClip", "file": "Sounds/Gone.ogg"})",
       {"Sounds/Beep.json", "field 'file'", "Sounds/Gone.ogg"}},
      {"an image that does not decode", "UI/Logo.png", "not a png", {"UI/Logo.png"}},
      {"a model that does not decode", "Models/Cube.glb", "glTF", {"Models/Cube.glb", "not a glTF 2.0 model"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string before;
    // An empty string stands for "there was no such file", which works because none of the
    // constructor's files is empty.
    if (std::filesystem::exists(file(c.path))) before = engine::readFile(file(c.path));
    add(c.path, c.bytes);
    std::vector<std::string> errors = checkContent();
    // Stops the test here if nothing was reported, since the next line indexes the first error.
    ASSERT_FALSE(errors.empty());
    // Only the first error is searched, so the fault itself must come ahead of any errors from
    // files that refer to the broken one.
    for (const std::string& m : c.mentions) EXPECT_NE(errors[0].find(m), std::string::npos) << errors[0];
    // Puts the folder back as it was, so each case starts from sound content and its errors come
    // from its own fault alone.
    if (before.empty()) std::filesystem::remove(file(c.path));
    else add(c.path, before);
  }
}

TEST_F(ContentCheck, SeveralFaultsAreListedInOneRunEachWithWhatNamedIt) {
  add("Materials/Red.json", R"({"type": "Material", "color": 12})");
  add("Sounds/Beep.json", R"({"type": "AudioClip", "waveform": "Triangle"})");
  add("Models/Cube.glb", "broken");
  std::vector<std::string> errors = checkContent();
  auto count = [&](const std::string& text) {
    // Counts the errors containing the text, so one line that names both an asset and its referrer
    // counts for either search.
    return std::count_if(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(text) != std::string::npos; });
  };
  EXPECT_GE(count("Materials/Red.json: field 'color'"), 1);
  // The template and scene files are untouched; they must show up because the broken material is
  // reached through them.
  EXPECT_GE(count("Templates/Crate.json"), 1) << "the template that names the broken material";
  EXPECT_GE(count("Scenes/Yard.json"), 1) << "the scene that places the template";
  // Exactly one, because no other file names this clip and so nothing can report it a second time.
  EXPECT_EQ(count("Sounds/Beep.json: field 'waveform'"), 1);
  EXPECT_GE(count("Models/Cube.glb"), 2) << "the model file, and the asset naming it";
}

}  // namespace
