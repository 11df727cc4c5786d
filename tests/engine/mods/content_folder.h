/*
 * Gives tests a temporary content folder on disk and helpers to fill it with files, including
 * small binary models built in memory. The constructor registers the audio and render types and
 * points the global content root at the folder; the destructor puts the earlier root back. Derived
 * fixtures can therefore write files from their own constructors.
 */
#pragma once
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/register.h"
#include "engine/core/content.h"
#include "engine/render/register.h"
#include "support/runtime_fixture.h"

namespace testing_support {

// A scratch content folder with the engine's types registered, made current for the test.
class ContentFolder : public RuntimeTest {
 protected:
  // Saved in the initialiser list, before the body changes the global root.
  ContentFolder() : previousRoot(engine::Content::root()) {
    engine::registerAudioTypes();
    engine::registerRenderTypes();
    engine::Content::setRoot(content.path);
    write(content.path, "ProjectSettings.json", "{}");
  }
  // The body runs before the members are destroyed, so the root stops pointing at the folder
  // before the folder object goes.
  ~ContentFolder() override { engine::Content::setRoot(previousRoot); }

  static void write(const std::string& folder, const std::string& path, const std::string& bytes) {
    std::filesystem::path file = std::filesystem::path(folder) / path;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the bytes exact, and the temporary stream closes at the end of the
    // statement, so the file is complete on return.
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // A .glb of one triangle list with `vertices` vertices, and a base colour texture of the given
  // size when it is not zero.
  static std::string glb(std::size_t vertices, int textureWidth = 0) {
    // Twelve bytes hold the three floats of one position.
    std::string bin(vertices * 12, '\0');
    for (std::size_t i = 0; i < vertices; ++i) {
      // Three vertices give (0,0,0), (1,1,0) and (2,0,0), a triangle with some area.
      float p[3] = {static_cast<float>(i % 3), static_cast<float>(i % 2), 0};
      std::memcpy(&bin[i * 12], p, 12);
    }
    std::string json = R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
                       R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"material":0}]}],)"
                       R"("accessors":[{"bufferView":0,"componentType":5126,"count":)" +
                       std::to_string(vertices) + R"(,"type":"VEC3"}],)";
    std::string material = R"("materials":[{"pbrMetallicRoughness":{"baseColorFactor":[1,0,0,1]}}],)";
    std::string views = R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":)" + std::to_string(bin.size()) + "}";
    if (textureWidth > 0) {
      std::vector<unsigned char> pixels(static_cast<std::size_t>(textureWidth) * 3, 200);
      std::string png;
      // The PNG writer hands its output to the callback, which appends it to the string passed as
      // context.
      stbi_write_png_to_func([](void* out, void* data, int n) { static_cast<std::string*>(out)->append(static_cast<char*>(data), n); },
                             &png, textureWidth, 1, 3, pixels.data(), textureWidth * 3);
      // The image offset is the size of bin before the PNG is added, so this line must come before
      // the append.
      views += R"(,{"buffer":0,"byteOffset":)" + std::to_string(bin.size()) + R"(,"byteLength":)" + std::to_string(png.size()) + "}";
      bin += png;
      material = R"("materials":[{"pbrMetallicRoughness":{"baseColorTexture":{"index":0}}}],)"
                 R"("textures":[{"source":0}],"images":[{"bufferView":1,"mimeType":"image/png"}],)";
    }
    while (bin.size() % 4) bin += '\0';
    // Written after bin is padded, so the declared buffer length matches the binary chunk.
    json += material + views + R"(],"buffers":[{"byteLength":)" + std::to_string(bin.size()) + "}]}";
    while (json.size() % 4) json += ' ';
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The total counts the 12-byte file header and an 8-byte header for each chunk, and needs both
    // chunks already padded to multiples of four.
    std::string out = "glTF" + u32(2) + u32(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    out += u32(static_cast<std::uint32_t>(json.size())) + "JSON" + json;
    // The explicit length keeps the zero byte that ends the chunk type; a plain literal would stop
    // before it.
    out += u32(static_cast<std::uint32_t>(bin.size())) + std::string("BIN\0", 4) + bin;
    return out;
  }

  TempDir content;
  std::string previousRoot;
};

}  // namespace testing_support
