// Writes the game's glTF 2.0 models, built from boxes and cylinders, into a folder:
//   models OUTDIR    (the game's are in data/Models)
// Each part is a node of its own with its transform and material, so the files exercise node
// transforms, several materials and, on the axe handle, a base colour texture.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

using nlohmann::json;

// `position` is the centre and `scale` multiplies a shape from box() or cylinder(). A box is 1
// unit each way, so its scale is its size; a cylinder is 2 tall, so its y scale is half its
// height. `material` has to match a Material name in the list passed to model() along with the
// part.
struct Part {
  const char* name;
  bool cylinder;
  float position[3], scale[3];
  const char* material;
};

struct Material {
  const char* name;
  float color[3];
  bool woodTexture = false;
};

// Positions are in the game's left-handed frame (+z forward); z flips on the way out.
const std::vector<Material> carMaterials{{"Paint", {0.70f, 0.15f, 0.12f}}, {"Glass", {0.11f, 0.15f, 0.19f}},
                                         {"Bumper", {0.17f, 0.17f, 0.17f}}, {"Headlamp", {1.0f, 0.95f, 0.75f}},
                                         {"Taillamp", {0.54f, 0.05f, 0.05f}}};
// Glass and lamps stand slightly proud of the body so that their faces do not coincide with it.
// The cabin's front is at z -0.2 + 1.1 = 0.9, while the windscreen reaches 0.91 + 0.02 = 0.93.
const std::vector<Part> hatchback{
    {"Chassis", false, {0, 0.82f, 0}, {1.7f, 0.6f, 3.8f}, "Paint"},
    {"Cabin", false, {0, 1.42f, -0.2f}, {1.564f, 0.6f, 2.2f}, "Paint"},
    {"Windscreen", false, {0, 1.42f, 0.91f}, {1.394f, 0.45f, 0.04f}, "Glass"},
    {"RearWindow", false, {0, 1.42f, -1.31f}, {1.394f, 0.42f, 0.04f}, "Glass"},
    {"SideWindowL", false, {-0.792f, 1.42f, -0.2f}, {0.04f, 0.42f, 1.87f}, "Glass"},
    {"SideWindowR", false, {0.792f, 1.42f, -0.2f}, {0.04f, 0.42f, 1.87f}, "Glass"},
    {"FrontBumper", false, {0, 0.67f, 1.96f}, {1.734f, 0.25f, 0.14f}, "Bumper"},
    {"RearBumper", false, {0, 0.67f, -1.96f}, {1.734f, 0.25f, 0.14f}, "Bumper"},
    {"HeadlampL", false, {-0.595f, 0.88f, 1.92f}, {0.32f, 0.16f, 0.05f}, "Headlamp"},
    {"TaillampL", false, {-0.595f, 0.88f, -1.92f}, {0.3f, 0.14f, 0.05f}, "Taillamp"},
    {"HeadlampR", false, {0.595f, 0.88f, 1.92f}, {0.32f, 0.16f, 0.05f}, "Headlamp"},
    {"TaillampR", false, {0.595f, 0.88f, -1.92f}, {0.3f, 0.14f, 0.05f}, "Taillamp"}};

const std::vector<Material> headMaterials{{"Skin", {0.50f, 0.58f, 0.45f}}, {"Eye", {0.85f, 0.82f, 0.13f}},
                                          {"Mouth", {0.16f, 0.04f, 0.04f}}, {"Wound", {0.43f, 0.06f, 0.06f}}};
// The origin lies just above the skull, whose top is at -0.14 + 0.135 = -0.005. The eyes reach z
// 0.131, a little beyond the skull's front at 0.125.
const std::vector<Part> zombieHead{{"Skull", false, {0, -0.14f, 0}, {0.24f, 0.27f, 0.25f}, "Skin"},
                                   {"EyeL", false, {-0.06f, -0.11f, 0.126f}, {0.05f, 0.035f, 0.01f}, "Eye"},
                                   {"EyeR", false, {0.06f, -0.11f, 0.126f}, {0.05f, 0.035f, 0.01f}, "Eye"},
                                   {"Mouth", false, {0, -0.21f, 0.126f}, {0.11f, 0.03f, 0.01f}, "Mouth"},
                                   {"Gash", false, {0.08f, -0.04f, 0.12f}, {0.04f, 0.07f, 0.015f}, "Wound"}};

// The texture is multiplied by the base colour, so white leaves the wood as woodPng() draws it.
const std::vector<Material> axeMaterials{{"Wood", {1, 1, 1}, true}, {"Paint", {0.75f, 0.22f, 0.17f}},
                                         {"Steel", {0.50f, 0.55f, 0.55f}}};
// The handle's y scale of 0.32 makes it 0.64 long, from -0.2 to 0.44, which ends inside the head
// at 0.355 to 0.445.
const std::vector<Part> fireAxe{{"Handle", true, {0, 0.12f, 0}, {0.035f, 0.32f, 0.035f}, "Wood"},
                                {"Head", false, {-0.04f, 0.4f, 0}, {0.16f, 0.09f, 0.035f}, "Paint"},
                                {"Edge", false, {-0.13f, 0.4f, 0}, {0.025f, 0.13f, 0.02f}, "Steel"},
                                {"Pick", false, {0.07f, 0.4f, 0}, {0.08f, 0.03f, 0.025f}, "Paint"}};

// Parallel arrays: each vertex takes three floats in `positions`, three in `normals` and two in
// `uvs`. The 16-bit indices limit a shape to 65536 vertices; the box has 24 and the 16-sided
// cylinder 192.
struct Geometry {
  std::vector<float> positions, normals, uvs;
  std::vector<std::uint16_t> indices;
};

// Adds a face as triangles 0-1-2 and 0-2-3. The corners have to come counter-clockwise as seen
// from outside. Vertices are not shared with neighbouring faces, so each face keeps its own normal
// and edges stay sharp.
void quad(Geometry& g, const float c[4][3], const float n[3]) {
  // Taken before the new corners are added, as it is the index of the first of them.
  auto base = static_cast<std::uint16_t>(g.positions.size() / 3);
  const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    g.positions.insert(g.positions.end(), c[i], c[i] + 3);
    g.normals.insert(g.normals.end(), n, n + 3);
    g.uvs.insert(g.uvs.end(), uv[i], uv[i] + 2);
  }
  g.indices.insert(g.indices.end(), {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2), base,
                                     static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)});
}

// A unit cube around the origin, counter-clockwise outside as glTF wants.
Geometry box() {
  Geometry g;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-0.5f, 0.5f}) {
      // The cyclic order makes u cross v point along +axis: for y, u is z and v is x. Corners
      // running counter-clockwise in u and v thus face the positive side.
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      float n[3] = {0, 0, 0};
      n[axis] = side > 0 ? 1.0f : -1.0f;
      float c[4][3];
      const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
      for (int i = 0; i < 4; ++i) {
        c[i][axis] = side;
        c[i][u] = corners[i][0];
        // Negating v on the negative side reverses the winding, so that face also points outwards.
        c[i][v] = side > 0 ? corners[i][1] : -corners[i][1];
      }
      quad(g, c, n);
    }
  return g;
}

// 1 wide and 2 tall, as the game's cylinder primitive.
Geometry cylinder(int sides = 16) {
  Geometry g;
  const float pi = 3.14159265f;
  for (int i = 0; i < sides; ++i) {
    float a0 = 2 * pi * i / sides, a1 = 2 * pi * (i + 1) / sides, am = (a0 + a1) / 2;
    float x0 = 0.5f * std::cos(a0), z0 = 0.5f * std::sin(a0), x1 = 0.5f * std::cos(a1), z1 = 0.5f * std::sin(a1);
    float side[4][3] = {{x0, -1, z0}, {x0, 1, z0}, {x1, 1, z1}, {x1, -1, z1}};
    // One normal at the middle angle for the whole strip, which shades the side as flat facets.
    float n[3] = {std::cos(am), 0, std::sin(am)};
    quad(g, side, n);
    // A cap segment is a triangle, so the centre is given twice to fill the four corners quad()
    // takes. One of its two triangles then has no area and draws nothing. The bottom lists the rim
    // the other way round to face down.
    float top[4][3] = {{0, 1, 0}, {0, 1, 0}, {x1, 1, z1}, {x0, 1, z0}};
    float up[3] = {0, 1, 0};
    quad(g, top, up);
    float bottom[4][3] = {{0, -1, 0}, {x0, -1, z0}, {x1, -1, z1}, {0, -1, 0}};
    float down[3] = {0, -1, 0};
    quad(g, bottom, down);
  }
  return g;
}

std::string base64(const std::vector<unsigned char>& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes make 24 bits, cut into four digits of 6 bits. Bytes past the end count as 0 and
    // their digits become '='. The single byte 77 gives 19 and 16, so "TQ==".
    unsigned v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += digits[v >> 18 & 63];
    out += digits[v >> 12 & 63];
    out += i + 1 < bytes.size() ? digits[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? digits[v & 63] : '=';
  }
  return out;
}

// Wood grain: stripes along the handle with a little waver.
std::vector<unsigned char> woodPng() {
  const int size = 32;
  std::vector<unsigned char> pixels(size * size * 3);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Runs from 0 to 1, so red lies between 120 and 150 and no channel leaves the byte range.
      // The inner sine shifts the stripes' phase by up to 2 radians as y changes.
      float grain = 0.5f + 0.5f * std::sin(x * 1.3f + std::sin(y * 0.4f) * 2.0f);
      unsigned char* p = &pixels[(y * size + x) * 3];
      p[0] = static_cast<unsigned char>(120 + 30 * grain);
      p[1] = static_cast<unsigned char>(78 + 20 * grain);
      p[2] = static_cast<unsigned char>(38 + 10 * grain);
    }
  std::vector<unsigned char> png;
  // The lambda captures nothing because it has to convert to a plain function pointer; the vector
  // reaches it through the context pointer instead.
  stbi_write_png_to_func([](void* out, void* data, int n) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(out);
    bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + n);
  }, &png, size, size, 3, pixels.data(), size * 3);
  return png;
}

// Pads before writing, not after, so the values start on a multiple of 4. Whoever records the
// offset has to allow for that padding, as `store` does. The bytes are copied as they lie in
// memory, and glTF expects them little-endian.
template <class T>
void append(std::vector<unsigned char>& buffer, const std::vector<T>& values) {
  while (buffer.size() % 4) buffer.push_back(0);
  const auto* p = reinterpret_cast<const unsigned char*>(values.data());
  buffer.insert(buffer.end(), p, p + values.size() * sizeof(T));
}

json model(const std::vector<Part>& parts, const std::vector<Material>& materials) {
  json gltf = {{"asset", {{"version", "2.0"}, {"generator", "Ashgrove tools/models"}}}, {"scene", 0}};
  std::vector<unsigned char> buffer;
  json views = json::array(), accessors = json::array(), meshes = json::array(), nodes = json::array();
  auto view = [&](std::size_t offset, std::size_t length, int target) {
    views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}, {"target", target}});
    return views.size() - 1;
  };
  // Each shape's geometry is stored once and shared by the meshes that use it.
  auto store = [&](const Geometry& g) {
    json a;
    // Computes the offset append() will pad to: a buffer of 10 bytes gives 12. The normals and uvs
    // below can use the plain size, since they follow whole floats; the indices round up again.
    std::size_t at = (buffer.size() + 3) / 4 * 4;
    append(buffer, g.positions);
    std::size_t positions = view(at, g.positions.size() * 4, 34962);
    at = buffer.size();
    append(buffer, g.normals);
    std::size_t normals = view(at, g.normals.size() * 4, 34962);
    at = buffer.size();
    append(buffer, g.uvs);
    std::size_t uvs = view(at, g.uvs.size() * 4, 34962);
    at = (buffer.size() + 3) / 4 * 4;
    append(buffer, g.indices);
    std::size_t indices = view(at, g.indices.size() * 2, 34963);
    std::size_t count = g.positions.size() / 3;
    accessors.push_back({{"bufferView", positions}, {"componentType", 5126}, {"count", count}, {"type", "VEC3"},
                         {"min", {-0.5, -1, -0.5}}, {"max", {0.5, 1, 0.5}}});
    accessors.push_back({{"bufferView", normals}, {"componentType", 5126}, {"count", count}, {"type", "VEC3"}});
    accessors.push_back({{"bufferView", uvs}, {"componentType", 5126}, {"count", count}, {"type", "VEC2"}});
    accessors.push_back({{"bufferView", indices}, {"componentType", 5123}, {"count", g.indices.size()}, {"type", "SCALAR"}});
    // The four accessors are pushed in a fixed order: positions, normals, uvs, indices. The index
    // of the first therefore stands for the shape, and the parts below add 1 to 3 to it. Changing
    // the order means changing both places.
    return accessors.size() - 4;
  };
  // The box takes accessors 0 to 3 and 840 bytes, so the cylinder starts at accessor 4 and offset
  // 840.
  std::size_t boxAt = store(box()), cylinderAt = store(cylinder());

  json mats = json::array(), images = json::array(), textures = json::array();
  for (const Material& m : materials) {
    json pbr = {{"baseColorFactor", {m.color[0], m.color[1], m.color[2], 1.0}}, {"metallicFactor", 0.0}, {"roughnessFactor", 0.9}};
    if (m.woodTexture) {
      images.push_back({{"uri", "data:image/png;base64," + base64(woodPng())}});
      textures.push_back({{"source", images.size() - 1}});
      // Images and textures grow together, only for textured materials, so the last index is the
      // one just added.
      pbr["baseColorTexture"] = {{"index", textures.size() - 1}};
    }
    mats.push_back({{"name", m.name}, {"pbrMetallicRoughness", pbr}});
  }
  // An unknown name ends the program before this model is written, rather than leaving a bad index
  // in the file.
  auto materialIndex = [&](const char* name) {
    for (std::size_t i = 0; i < materials.size(); ++i)
      if (std::strcmp(materials[i].name, name) == 0) return i;
    std::fprintf(stderr, "models: no material %s\n", name);
    std::exit(1);
  };
  json roots = json::array();
  for (const Part& p : parts) {
    std::size_t a = p.cylinder ? cylinderAt : boxAt;
    // The extra braces round the primitive make a one-element array; with one pair fewer,
    // "primitives" would become an object.
    meshes.push_back({{"name", p.name},
                      {"primitives", {{{"attributes", {{"POSITION", a}, {"NORMAL", a + 1}, {"TEXCOORD_0", a + 2}}},
                                       {"indices", a + 3}, {"material", materialIndex(p.material)}}}}});
    // Negating z turns the left-handed position into glTF's right-handed one: the front bumper
    // goes from 1.96 to -1.96. The shapes are symmetric front to back, so neither their vertices
    // nor the scale need mirroring.
    nodes.push_back({{"name", p.name}, {"mesh", meshes.size() - 1},
                     {"translation", {p.position[0], p.position[1], -p.position[2]}},
                     {"scale", {p.scale[0], p.scale[1], p.scale[2]}}});
    roots.push_back(nodes.size() - 1);
  }
  gltf["scenes"] = {{{"nodes", roots}}};
  gltf["nodes"] = nodes;
  gltf["meshes"] = meshes;
  gltf["materials"] = mats;
  // glTF does not allow empty arrays, so an untextured model leaves both keys out.
  if (!images.empty()) {
    gltf["images"] = images;
    gltf["textures"] = textures;
  }
  gltf["accessors"] = accessors;
  gltf["bufferViews"] = views;
  // "byteLength" is the size of the raw bytes, not of the longer base64 text.
  gltf["buffers"] = {{{"byteLength", buffer.size()}, {"uri", "data:application/octet-stream;base64," + base64(buffer)}}};
  return gltf;
}

// If the file cannot be opened, the stream is already in a failed state, the output does nothing
// and the result is false.
bool write(const std::string& file, const json& gltf) {
  std::ofstream out(file);
  out << gltf.dump(1) << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: models OUTDIR\n");
    return 2;
  }
  std::string dir = argv[1];
  // The first failure stops the rest, and files written before it stay. OUTDIR has to exist
  // already, as opening a file does not create its folder.
  bool ok = write(dir + "/Hatchback.gltf", model(hatchback, carMaterials)) &&
            write(dir + "/ZombieHead.gltf", model(zombieHead, headMaterials)) &&
            write(dir + "/FireAxe.gltf", model(fireAxe, axeMaterials));
  if (!ok) std::fprintf(stderr, "models: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
