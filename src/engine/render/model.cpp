/*
 * Turns the bytes of a glTF file into one engine mesh and a material for each submesh. Loading an
 * asset reads its file and hands the bytes to a parser, which calls back into this code to decode
 * images and to fetch files named by the model. A reader then walks the node tree, bakes each
 * node's transform into the vertices and appends every triangle primitive to the shared mesh.
 * Offsets and indices from the file are checked before use, and a problem surfaces as a DataError,
 * which validation reports against the asset's file field.
 */
#include "engine/render/model.h"

#include <stb_image.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/app/files.h"
#include "engine/core/content.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Column-major 4x4, as glTF writes its matrices.
using Matrix = std::array<double, 16>;

// The product applies b first and then a, so a parent goes on the left and its child's local
// matrix on the right. Element (r, c) sits at c * 4 + r.
Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) m[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
  return m;
}

Matrix localMatrix(const tinygltf::Node& n) {
  // A full matrix wins over separate translation, rotation and scale. Any of those three that is
  // absent keeps its identity value from the defaults below.
  if (n.matrix.size() == 16) {
    Matrix m;
    std::copy(n.matrix.begin(), n.matrix.end(), m.begin());
    return m;
  }
  std::array<double, 3> t{0, 0, 0}, s{1, 1, 1};
  std::array<double, 4> q{0, 0, 0, 1};
  if (n.translation.size() == 3) std::copy(n.translation.begin(), n.translation.end(), t.begin());
  if (n.scale.size() == 3) std::copy(n.scale.begin(), n.scale.end(), s.begin());
  if (n.rotation.size() == 4) std::copy(n.rotation.begin(), n.rotation.end(), q.begin());
  // glTF stores a quaternion as x, y, z, w. The rotation terms below hold for one of unit length.
  double x = q[0], y = q[1], z = q[2], w = q[3];
  // T * R * S
  return {(1 - 2 * (y * y + z * z)) * s[0], 2 * (x * y + z * w) * s[0], 2 * (x * z - y * w) * s[0], 0,
          2 * (x * y - z * w) * s[1], (1 - 2 * (x * x + z * z)) * s[1], 2 * (y * z + x * w) * s[1], 0,
          2 * (x * z + y * w) * s[2], 2 * (y * z - x * w) * s[2], (1 - 2 * (x * x + y * y)) * s[2], 0,
          t[0], t[1], t[2], 1};
}

// glTF is right-handed and the engine left-handed: z flips.
Vec3 point(const Matrix& m, const float* p) {
  // The whole transform runs in glTF's own space and z flips only at the end, so node matrices
  // never need converting. Sums stay in double until the final narrowing.
  double v[3];
  for (int r = 0; r < 3; ++r) v[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(-v[2])};
}

// Normals go through the cofactor matrix, which keeps them upright under any scale.
Vec3 normal(const Matrix& m, const float* n) {
  auto a = [&](int r, int c) { return m[c * 4 + r]; };
  // For a scale of (2, 1, 1) the cofactors are (1, 2, 2) on the diagonal, so a normal (1, 1, 0)
  // becomes (1, 2, 0), still perpendicular to the stretched surface. The plain matrix would give
  // (2, 1, 0), which is not.
  double cof[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Taking the next two rows and columns cyclically builds the alternating cofactor signs in,
      // so no separate sign factor is needed.
      int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
      cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
    }
  double v[3];
  for (int r = 0; r < 3; ++r) v[r] = cof[r][0] * n[0] + cof[r][1] * n[1] + cof[r][2] * n[2];
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // Written as a negated comparison so that a NaN length also ends up here, as does a zero normal
  // or a matrix that flattens it. Up is the fallback.
  if (!(len > 1e-12)) return {0, 1, 0};
  return {static_cast<float>(v[0] / len), static_cast<float>(v[1] / len), static_cast<float>(-v[2] / len)};
}

// Holds the parsed model by reference, so the model must outlive the reader. Its methods append to
// arrays the caller owns, which lets many nodes build up a single mesh.
class Reader {
 public:
  Reader(const tinygltf::Model& model, std::string name) : model_(model), name_(std::move(name)) {}

  [[noreturn]] void fail(const std::string& what) const { throw DataError(name_ + ": " + what); }

  // The bytes of each element of an accessor, checked to lie inside its buffer.
  struct View {
    // Null data marks an optional attribute that the primitive does not have.
    const unsigned char* data = nullptr;
    std::size_t count = 0, stride = 0;
  };
  View view(int accessorIndex, int type, std::initializer_list<int> componentTypes, const char* what) const {
    if (accessorIndex < 0 || static_cast<std::size_t>(accessorIndex) >= model_.accessors.size())
      fail(std::string("the ") + what + " accessor does not exist");
    const tinygltf::Accessor& a = model_.accessors[static_cast<std::size_t>(accessorIndex)];
    if (a.sparse.isSparse) fail(std::string("sparse ") + what + " accessors are not supported");
    if (a.type != type || std::find(componentTypes.begin(), componentTypes.end(), a.componentType) == componentTypes.end())
      fail(std::string("the ") + what + " accessor is of an unsupported kind");
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model_.bufferViews.size())
      fail(std::string("the ") + what + " accessor has no buffer view");
    const tinygltf::BufferView& bv = model_.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (bv.buffer < 0 || static_cast<std::size_t>(bv.buffer) >= model_.buffers.size())
      fail(std::string("the ") + what + " buffer view has no buffer");
    const std::vector<unsigned char>& buffer = model_.buffers[static_cast<std::size_t>(bv.buffer)].data;
    std::size_t element = static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(a.componentType)) *
                          static_cast<std::size_t>(tinygltf::GetNumComponentsInType(a.type));
    // A stride of 0 in the file means the elements are tightly packed.
    std::size_t stride = bv.byteStride ? bv.byteStride : element;
    if (stride < element) fail(std::string("the ") + what + " buffer view's stride is shorter than an element");
    // The limit is 1,600,000 elements, eight times the vertex limit, because index accessors pass
    // through here too and usually run longer than the vertices they share.
    if (a.count > Model::maxVertices * 8) fail(std::string("the ") + what + " accessor is too long");
    // The last element needs only its own size, not a full stride. Three positions of 12 bytes
    // interleaved at stride 32 need 32 * 2 + 12 = 76 bytes, not 96.
    std::size_t need = a.count == 0 ? 0 : a.byteOffset + stride * (a.count - 1) + element;
    // The offset is compared with the buffer size first, so the subtraction after it cannot wrap
    // below zero.
    if (bv.byteOffset > buffer.size() || bv.byteLength > buffer.size() - bv.byteOffset || need > bv.byteLength)
      fail(std::string("the ") + what + " accessor reaches past the end of its buffer");
    return {buffer.data() + bv.byteOffset + a.byteOffset, a.count, stride};
  }

  // Copied rather than cast, since a file may place floats at addresses not aligned for them. The
  // caller keeps i below the view's count and n within the components the view was checked for.
  void floats(const View& v, std::size_t i, float* out, int n) const { std::memcpy(out, v.data + i * v.stride, sizeof(float) * static_cast<std::size_t>(n)); }

  // Widens an index to 32 bits. The component type must be the one of the accessor behind the
  // view: anything but a byte or a short is read as four bytes.
  std::uint32_t index(const View& v, int componentType, std::size_t i) const {
    const unsigned char* p = v.data + i * v.stride;
    if (componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) return *p;
    if (componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
      std::uint16_t s;
      std::memcpy(&s, p, 2);
      return s;
    }
    std::uint32_t u;
    std::memcpy(&u, p, 4);
    return u;
  }

  // Runs once for each node that refers to the mesh, so a mesh used by two nodes is baked twice
  // and its vertices count twice towards the limit. A submesh and its material index are pushed
  // together, which keeps the two lists parallel.
  void addMesh(const tinygltf::Mesh& mesh, const Matrix& m, Mesh& out, std::vector<int>& materialOfSubmesh) const {
    for (const tinygltf::Primitive& prim : mesh.primitives) {
      if (prim.mode != TINYGLTF_MODE_TRIANGLES) continue;  // points and lines are not drawn
      auto position = prim.attributes.find("POSITION");
      if (position == prim.attributes.end()) fail("a primitive of mesh \"" + mesh.name + "\" has no POSITION");
      View pv = view(position->second, TINYGLTF_TYPE_VEC3, {TINYGLTF_COMPONENT_TYPE_FLOAT}, "POSITION");
      View nv, tv;
      if (auto n = prim.attributes.find("NORMAL"); n != prim.attributes.end())
        nv = view(n->second, TINYGLTF_TYPE_VEC3, {TINYGLTF_COMPONENT_TYPE_FLOAT}, "NORMAL");
      if (auto t = prim.attributes.find("TEXCOORD_0"); t != prim.attributes.end())
        tv = view(t->second, TINYGLTF_TYPE_VEC2, {TINYGLTF_COMPONENT_TYPE_FLOAT}, "TEXCOORD_0");
      if ((nv.data && nv.count != pv.count) || (tv.data && tv.count != pv.count))
        fail("the attributes of a primitive of mesh \"" + mesh.name + "\" differ in length");
      // Checked against the running total of the whole model, before anything of this primitive is
      // appended.
      if (out.vertices.size() + pv.count > Model::maxVertices)
        fail("more than " + std::to_string(Model::maxVertices) + " vertices");

      // Indices in the file count from the primitive's own first vertex. With 100 vertices already
      // in the mesh, index 2 becomes 102.
      auto base = static_cast<std::uint32_t>(out.vertices.size());
      for (std::size_t i = 0; i < pv.count; ++i) {
        // Without normals or texture coordinates in the file, a vertex points up and has uv (0,
        // 0). The default normal still goes through the node's matrix.
        float p[3], n[3] = {0, 1, 0}, t[2] = {0, 0};
        floats(pv, i, p, 3);
        if (nv.data) floats(nv, i, n, 3);
        if (tv.data) floats(tv, i, t, 2);
        for (float f : p)
          if (!std::isfinite(f)) fail("a vertex position is not a finite number");
        out.vertices.push_back({point(m, p), normal(m, n), {t[0], t[1]}});
      }

      std::vector<std::uint32_t> indices;
      if (prim.indices >= 0) {
        const int type = model_.accessors[static_cast<std::size_t>(std::max(0, prim.indices))].componentType;
        View iv = view(prim.indices, TINYGLTF_TYPE_SCALAR,
                       {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
                       "index");
        for (std::size_t i = 0; i < iv.count; ++i) {
          std::uint32_t k = index(iv, type, i);
          // Compared before the base is added. A larger index could otherwise land on the vertices
          // of another primitive or past the end of the array.
          if (k >= pv.count) fail("an index points past the vertices of mesh \"" + mesh.name + "\"");
          indices.push_back(k);
        }
      } else {
        // Without an index accessor the vertices are taken in order, three to a triangle.
        for (std::size_t i = 0; i < pv.count; ++i) indices.push_back(static_cast<std::uint32_t>(i));
      }
      // Drops an unfinished last triangle, so 8 indices become 6 and the loop below can read i + 1
      // and i + 2.
      indices.resize(indices.size() / 3 * 3);
      // The z flip mirrors the triangles, so their winding turns too.
      Mesh::SubMesh sm{static_cast<std::uint32_t>(out.indices.size()), static_cast<std::uint32_t>(indices.size())};
      // With base 100, triangle 0, 1, 2 is stored as 100, 102, 101.
      for (std::size_t i = 0; i < indices.size(); i += 3)
        out.indices.insert(out.indices.end(), {base + indices[i], base + indices[i + 2], base + indices[i + 1]});
      out.submeshes.push_back(sm);
      materialOfSubmesh.push_back(prim.material);
    }
  }

  // Visits the tree depth first, carrying down the product of all transforms above. The depth
  // check is what ends the recursion when nodes name each other in a loop.
  void addNode(int index, const Matrix& parent, Mesh& out, std::vector<int>& materials, int depth) const {
    if (index < 0 || static_cast<std::size_t>(index) >= model_.nodes.size()) fail("a node index is out of range");
    if (depth > 64) fail("the nodes nest deeper than 64 levels (or in a loop)");
    const tinygltf::Node& node = model_.nodes[static_cast<std::size_t>(index)];
    Matrix m = multiply(parent, localMatrix(node));
    if (node.mesh >= 0) {
      if (static_cast<std::size_t>(node.mesh) >= model_.meshes.size()) fail("a node's mesh index is out of range");
      addMesh(model_.meshes[static_cast<std::size_t>(node.mesh)], m, out, materials);
    }
    for (int child : node.children) addNode(child, m, out, materials, depth + 1);
  }

  // Makes a new material on every call, so submeshes that share a glTF material still get separate
  // objects. An index out of range, such as the -1 of a primitive that names none, gives the
  // default material.
  std::shared_ptr<Material> material(int index) const {
    auto mat = std::make_shared<Material>();
    if (index < 0 || static_cast<std::size_t>(index) >= model_.materials.size()) return mat;
    const tinygltf::Material& source = model_.materials[static_cast<std::size_t>(index)];
    const auto& pbr = source.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
      mat->color = {static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                    static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
    int texture = pbr.baseColorTexture.index;
    if (texture >= 0 && static_cast<std::size_t>(texture) < model_.textures.size()) {
      int image = model_.textures[static_cast<std::size_t>(texture)].source;
      if (image >= 0 && static_cast<std::size_t>(image) < model_.images.size()) {
        const tinygltf::Image& img = model_.images[static_cast<std::size_t>(image)];
        // The pixels are passed on as a bare pointer, so their number must match the size exactly:
        // a 2 x 2 image needs 16 bytes. An image that does not match leaves the material with its
        // colour alone.
        if (img.width > 0 && img.height > 0 && img.image.size() == static_cast<std::size_t>(img.width) * img.height * 4)
          mat->setTexture(Texture::fromPixels(img.width, img.height, img.image.data()));
      }
    }
    return mat;
  }

 private:
  const tinygltf::Model& model_;
  std::string name_;
};

// The two formats glTF allows. The image library guesses among more, and the guess of its measuring call
// and of its decoding call can differ, so a file that measures small could still decode huge.
bool pngOrJpeg(const unsigned char* bytes, int size) {
  static constexpr unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static constexpr unsigned char jpeg[] = {0xFF, 0xD8, 0xFF};
  return (size >= 8 && std::memcmp(bytes, png, 8) == 0) || (size >= 3 && std::memcmp(bytes, jpeg, 3) == 0);
}

// Whether every chunk of a PNG fits in the file. The image library sizes its buffer from a chunk's stated
// length before it reads the chunk, so a 2 KB file could make it ask for a gigabyte.
bool pngChunksFit(const unsigned char* bytes, int size) {
  // Chunks start after the 8-byte signature. Each is a 4-byte big-endian length, a 4-byte type,
  // the data and a 4-byte checksum, so 12 bytes come on top of the data. A first chunk of length
  // 13 moves the position from 8 to 33.
  std::size_t at = 8, end = static_cast<std::size_t>(size);
  while (at + 12 <= end) {
    std::size_t length = (std::size_t{bytes[at]} << 24) | (std::size_t{bytes[at + 1]} << 16) |
                         (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
    // The loop condition guarantees at least 12 bytes from here on, so the subtraction cannot
    // wrap.
    if (length > end - at - 12) return false;
    if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
    at += 12 + length;
  }
  // The file ended before an IEND chunk, so it counts as damaged.
  return false;
}

// Images are measured before they are decoded, so an oversized one costs nothing.
bool loadImage(tinygltf::Image* image, const int, std::string* err, std::string*, int, int, const unsigned char* bytes,
               int size, void*) {
  if (!pngOrJpeg(bytes, size)) {
    *err = "a texture must be a PNG or JPEG image";
    return false;
  }
  // The signature check has already passed, so the first byte alone tells a PNG from a JPEG.
  if (bytes[0] == 0x89 && !pngChunksFit(bytes, size)) {
    *err = "a texture is a damaged PNG image";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  // Reads only the dimensions, without decoding the pixels.
  if (!stbi_info_from_memory(bytes, size, &w, &h, &channels)) {
    *err = "a texture is not an image that can be read";
    return false;
  }
  if (w > Model::maxTextureSize || h > Model::maxTextureSize) {
    *err = "a texture of " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
           std::to_string(Model::maxTextureSize) + "x" + std::to_string(Model::maxTextureSize);
    return false;
  }
  // The final 4 asks for RGBA whatever the file holds, so channels must not be used to size the
  // result. At the largest allowed dimensions that is 2048 * 2048 * 4 bytes, or 16 MiB.
  stbi_uc* pixels = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
  if (!pixels) {
    *err = std::string("a texture cannot be decoded: ") + stbi_failure_reason();
    return false;
  }
  image->width = w;
  image->height = h;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  // The pixels are copied into the model's own storage, because the decoder's buffer has to go
  // back through its own free function.
  image->image.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}

// Files a model names are read from the content beside it, and never from outside it.
struct Beside {
  // Content folder of the model file. When it is empty, the callbacks below find and read no
  // files.
  std::string folder;
  std::string path(const std::string& uri) const { return Content::resolve(folder.empty() ? uri : folder + "/" + uri); }
};

// The user pointer is the Beside given to the loader. A path that the content refuses counts as a
// missing file, so no DataError passes through the parser.
bool fileExists(const std::string& uri, void* user) {
  try {
    return !static_cast<Beside*>(user)->folder.empty() && fs::is_regular_file(static_cast<Beside*>(user)->path(uri));
  } catch (const DataError&) {
    return false;
  }
}
// Leaves the name as written, since resolving it is left to Beside.
std::string expand(const std::string& path, void*) { return path; }
bool readWhole(std::vector<unsigned char>* out, std::string* err, const std::string& uri, void* user) {
  try {
    if (static_cast<Beside*>(user)->folder.empty()) throw DataError(uri + ": no files beside it");
    // Each file is limited to 64 MiB. Failures are turned into the error text and a false result,
    // the way the parser expects them.
    std::string bytes = readFile(static_cast<Beside*>(user)->path(uri), 64 << 20);
    out->assign(bytes.begin(), bytes.end());
    return true;
  } catch (const std::exception& e) {
    *err = e.what();
    return false;
  }
}
bool writeWhole(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  *err = "models are not written";
  return false;
}

}  // namespace

// Works in a fixed order: parse, gather the geometry, recompute the bounds, then build the
// materials. Nothing is returned unless all of it succeeds.
Model::Parts Model::read(const std::string& bytes, const std::string& name, bool binary, const std::string& folder) {
  if (bytes.size() > 256u << 20) throw DataError(name + ": larger than 256 MiB");
  tinygltf::TinyGLTF loader;
  // Must stay alive until parsing ends, because the callbacks receive its address.
  Beside beside{folder};
  loader.SetImageLoader(loadImage, nullptr);
  loader.SetFsCallbacks({fileExists, expand, readWhole, writeWhole, &beside});
  tinygltf::Model model;
  std::string err, warn;
  // The size limit above makes this narrowing lossless.
  auto size = static_cast<unsigned int>(bytes.size());
  bool ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()), size)
                   : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), size, "");
  if (!ok) throw DataError(name + ": not a glTF 2.0 model that can be read: " + (err.empty() ? warn : err));

  Reader reader(model, name);
  auto mesh = std::make_shared<Mesh>();
  std::vector<int> materialOfSubmesh;
  Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The parser leaves the default scene negative when the file names none, and the first scene is
  // used then.
  int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
  if (static_cast<std::size_t>(sceneIndex) < model.scenes.size()) {
    for (int node : model.scenes[static_cast<std::size_t>(sceneIndex)].nodes) reader.addNode(node, identity, *mesh, materialOfSubmesh, 0);
  } else {  // no scene: every node that is no other's child
    // Marks every node that appears as a child, so that only roots start a walk. Starting from a
    // child as well would draw it twice, once without its parent's transform. Child indices out of
    // range are skipped here and refused later by addNode.
    std::vector<bool> child(model.nodes.size());
    for (const tinygltf::Node& n : model.nodes)
      for (int c : n.children)
        if (c >= 0 && static_cast<std::size_t>(c) < child.size()) child[static_cast<std::size_t>(c)] = true;
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
      if (!child[i]) reader.addNode(static_cast<int>(i), identity, *mesh, materialOfSubmesh, 0);
  }
  if (mesh->submeshes.empty()) reader.fail("holds no triangles to draw");
  // Has to follow the last append, since the bounds come from the finished arrays.
  mesh->changed();
  Parts parts{mesh, {}};
  // One material per submesh in the same order, so a renderer can look materials up by submesh
  // number.
  for (int m : materialOfSubmesh) parts.materials.push_back(reader.material(m));
  return parts;
}

// Loads the model as part of checking the asset. The method is const, which is why the mesh and
// materials it fills in are mutable.
void Model::validate(const Json&, LoadContext& c) const {
  std::string ext = fs::path(file).extension().string();
  if (ext != ".gltf" && ext != ".glb") c.fail("file", "a model file must be .gltf or .glb, not \"" + file + "\"");
  try {
    std::string path = Content::resolve(file);
    std::string bytes;
    // Any failure to read becomes a DataError carrying the path, so that the outer handler reports
    // it like a fault in the model itself.
    try {
      bytes = readFile(path, 256u << 20);
    } catch (const std::exception& e) {
      throw DataError(path + ": cannot be read (" + e.what() + ")");
    }
    // The folder comes from the content path, not the resolved one, because Beside resolves the
    // names of neighbouring files itself.
    Parts parts = read(bytes, path, ext == ".glb", fs::path(file).parent_path().generic_string());
    // Reached only after read has returned, so a failed load leaves both members as they were.
    mesh_ = std::move(parts.mesh);
    materials_ = std::move(parts.materials);
  } catch (const DataError& e) {
    c.fail("file", e.what());
  }
}

}  // namespace engine
