/*
 * A small software rasteriser that turns an object tree into a still picture. The tree is first
 * flattened into coloured triangles in the root's space, then these are rotated into view space,
 * where their bounds set the scale, and finally filled one by one against a depth buffer. The
 * triangles are rewritten in place by the view rotation, so the bounds and shading that follow
 * work on view coordinates. Surface colour comes from the material's colour alone, without its
 * texture.
 */
#include "engine/render/icon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

struct Triangle {
  Vec3 a, b, c;
  Color color;
};

// Model space relative to the root, so the root's own placement in the world does not matter.
Mat4 relativeTo(const Object& root, const Object& o) {
  // The walk goes upwards, so each parent's matrix is multiplied on the left: for root > arm >
  // hand the result is arm * hand. The root's own rotation and scale are left out along with its
  // position.
  Mat4 m;
  for (const Object* p = &o; p && p != &root; p = p->parent())
    m = Mat4::trs(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

void collect(const Object& root, const Object& o, std::vector<Triangle>& out) {
  const MeshFilter* f = o.get<MeshFilter>();
  const MeshRenderer* r = o.get<MeshRenderer>();
  if (f && r) {
    const Mesh& mesh = f->shape();
    Mat4 m = relativeTo(root, o);
    for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
      // A submesh without a material is still drawn, in white.
      const Material* mat = r->materialOf(*f, s);
      Color c = mat ? mat->color : Color::white();
      const Mesh::SubMesh& sm = mesh.submeshes[s];
      // The bound i + 2 drops an incomplete triangle at the end of the range.
      for (std::uint32_t i = sm.first; i + 2 < sm.first + sm.count; i += 3)
        out.push_back({m.transformPoint(mesh.vertices[mesh.indices[i]].position),
                       m.transformPoint(mesh.vertices[mesh.indices[i + 1]].position),
                       m.transformPoint(mesh.vertices[mesh.indices[i + 2]].position), c});
    }
  }
  for (const Object* child : o.children()) collect(root, *child, out);
}

}  // namespace

std::shared_ptr<Texture> renderIcon(const Object& model, int size) {
  size = std::max(8, size);
  auto icon = std::make_shared<Texture>(size, size);
  std::vector<Triangle> tris;
  collect(model, model, tris);
  if (tris.empty()) {
    icon->fill({0.5f, 0.5f, 0.5f, 1});
    return icon;
  }
  icon->fill(Color::clear());

  // Into view space: turned 35 degrees and tipped 25 degrees towards the viewer.
  Quat view = Quat::euler(25, 35, 0).inverse();
  Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec3 hi = lo * -1;
  for (Triangle& t : tris) {
    for (Vec3* p : {&t.a, &t.b, &t.c}) {
      *p = view * *p;
      lo = Vec3::min(lo, *p);
      hi = Vec3::max(hi, *p);
    }
  }
  // The lower limit keeps the division below finite when the model has no width or height in this
  // view.
  float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-4f});
  // The larger side fills 86% of the square: at size 64 that is about 55 pixels, leaving some 4.5
  // free at each end.
  float scale = static_cast<float>(size) * 0.86f / extent;
  Vec2 centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  // Orthographic: x and y are scaled alike and y is flipped, so higher points land on smaller
  // rows. z passes through unscaled for the depth test.
  auto toPixel = [&](Vec3 p) {
    return Vec3{(p.x - centre.x) * scale + static_cast<float>(size) / 2,
                static_cast<float>(size) / 2 - (p.y - centre.y) * scale, p.z};
  };

  // In view space, like the normals: from the upper left, on the viewer's side, which is negative
  // z.
  const Vec3 light = Vec3{-0.4f, 0.8f, -0.45f}.normalized();
  std::vector<float> depth(static_cast<std::size_t>(size) * static_cast<std::size_t>(size),
                           std::numeric_limits<float>::max());
  for (const Triangle& t : tris) {
    Vec3 n = Vec3::cross(t.b - t.a, t.c - t.a).normalized();
    if (n.z > 0) n = -n;  // face the viewer, whatever the winding
    float shade = 0.45f + 0.55f * std::max(0.0f, Vec3::dot(n, light));
    Color c{t.color.r * shade, t.color.g * shade, t.color.b * shade, 1};
    Vec3 a = toPixel(t.a), b = toPixel(t.b), d = toPixel(t.c);
    // Twice the signed area. Dividing the weights by it cancels the sign, so both windings fill;
    // edge-on triangles are skipped because they would divide by almost zero.
    float area = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
    if (std::fabs(area) < 1e-8f) continue;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, d.x}))));
    int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, d.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, d.y}))));
    int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, d.y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        // Barycentric weights of a, b and d at the pixel's centre. One below zero means outside;
        // zero counts as inside, so triangles sharing an edge leave no gap along it.
        float w0 = ((b.x - px) * (d.y - py) - (b.y - py) * (d.x - px)) / area;
        float w1 = ((d.x - px) * (a.y - py) - (d.y - py) * (a.x - px)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        float z = w0 * a.z + w1 * b.z + w2 * d.z;
        float& zb = depth[static_cast<std::size_t>(y * size + x)];
        // Smaller z is nearer. At equal depth the triangle collected first stays.
        if (z >= zb) continue;
        zb = z;
        icon->setPixel(x, y, c);
      }
  }
  icon->touch();
  return icon;
}

}  // namespace engine
