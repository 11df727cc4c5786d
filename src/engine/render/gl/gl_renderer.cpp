#include "engine/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "common/mathf.h"
#include "engine/render/bounds.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/terrain.h"

namespace engine {
namespace {

const char* litVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel, uViewProj;
out vec3 vWorld; out vec3 vNormal; out vec2 vUv;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(uModel) * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * w;
})";

const char* litFragment = R"(#version 330 core
in vec3 vWorld; in vec3 vNormal; in vec2 vUv;
uniform vec4 uColor; uniform sampler2D uTex; uniform bool uUnlit;
uniform vec3 uAmbient, uSunDir, uSunColor, uEye, uFogColor;
uniform vec2 uFog; uniform bool uFogOn;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz, range
uniform vec4 uLightColor[8];  // rgb * intensity, cos of the half cone (-2 for a point light)
uniform vec3 uLightDir[8];
out vec4 fragColor;
void main() {
  vec4 base = uColor * texture(uTex, vUv);
  vec3 lit = base.rgb;
  if (!uUnlit) {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
    for (int i = 0; i < uLightCount; ++i) {
      vec3 d = uLightPos[i].xyz - vWorld;
      float dist = length(d);
      vec3 l = d / max(dist, 1e-4);
      float fade = clamp(1.0 - dist / uLightPos[i].w, 0.0, 1.0);
      float cone = uLightColor[i].w < -1.0 ? 1.0 : smoothstep(uLightColor[i].w, uLightColor[i].w + 0.05, dot(-l, uLightDir[i]));
      light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fade * fade * cone;
    }
    lit = base.rgb * light;
  }
  if (uFogOn) {
    float f = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    lit = mix(lit, uFogColor, f);
  }
  fragColor = vec4(lit, base.a);
})";

const char* skyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
})";

const char* skyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uRight, uUp, uForward, uZenith, uHorizon, uSunDir, uSunColor;
uniform vec2 uTan;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(uForward + vNdc.x * uTan.x * uRight + vNdc.y * uTan.y * uUp);
  float h = clamp(dir.y, 0.0, 1.0);
  vec3 c = mix(uHorizon, uZenith, sqrt(h));
  if (dir.y < 0.0) c = uHorizon * (1.0 + dir.y * 0.3);
  float sun = pow(max(dot(dir, -uSunDir), 0.0), 400.0);
  fragColor = vec4(c + uSunColor * sun, 1.0);
})";

const char* particleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv; out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); })";

const char* particleFragment = R"(#version 330 core
in vec2 vUv; in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vUv - vec2(0.5)) * 2.0;
  fragColor = vec4(vColor.rgb, vColor.a * clamp(1.0 - r, 0.0, 1.0) * 1.5);
})";

const char* grassVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel, uViewProj;
uniform vec3 uEye;
uniform float uDensity, uDistance, uTime, uSpeed, uSway;
out float vTip; out vec3 vWorld;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  if (aUv.x >= uDensity || distance(w.xyz, uEye) > uDistance) { gl_Position = vec4(2.0, 2.0, 2.0, 1.0); return; }
  float phase = uTime * uSpeed * 6.2832 + w.x * 0.7 + w.z * 0.5;
  w.xz += aUv.y * uSway * vec2(sin(phase), cos(phase * 0.7));
  vTip = aUv.y;
  vWorld = w.xyz;
  gl_Position = uViewProj * w;
})";

const char* grassFragment = R"(#version 330 core
in float vTip; in vec3 vWorld;
uniform vec3 uColor, uAmbient, uSunDir, uSunColor, uEye, uFogColor;
uniform vec2 uFog; uniform bool uFogOn;
out vec4 fragColor;
void main() {
  vec3 light = uAmbient + uSunColor * max(-uSunDir.y, 0.0);
  vec3 c = uColor * light * (0.55 + 0.45 * vTip);
  if (uFogOn) c = mix(c, uFogColor, clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0));
  fragColor = vec4(c, 1.0);
})";

const char* gradeFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uFrame;
uniform float uSaturation, uContrast, uVignette;
uniform vec3 uFilter;
out vec4 fragColor;
void main() {
  vec3 c = texture(uFrame, vNdc * 0.5 + 0.5).rgb * uFilter;
  float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = mix(vec3(grey), c, uSaturation);
  c = (c - 0.5) * uContrast + 0.5;
  c *= 1.0 - uVignette * smoothstep(0.4, 1.4, length(vNdc));
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
})";

struct ParticleVertex {
  float x, y, z, u, v, r, g, b, a;
};

GLint loc(unsigned program, const char* name) { return glGetUniformLocation(program, name); }
void set3(unsigned p, const char* n, Vec3 v) { glUniform3f(loc(p, n), v.x, v.y, v.z); }
void set3(unsigned p, const char* n, Color c) { glUniform3f(loc(p, n), c.r, c.g, c.b); }
void setMat(unsigned p, const char* n, const Mat4& m) { glUniformMatrix4fv(loc(p, n), 1, GL_FALSE, m.m.data()); }

}  // namespace

GlRenderer::GlRenderer(GlDevice& device) : device_(device) {
  lit_ = GlDevice::program(litVertex, litFragment);
  sky_ = GlDevice::program(skyVertex, skyFragment);
  particles_ = GlDevice::program(particleVertex, particleFragment);
  grass_ = GlDevice::program(grassVertex, grassFragment);
  grade_ = GlDevice::program(skyVertex, gradeFragment);
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(20));
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  for (auto& [mesh, g] : meshes_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
  }
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleVbo_);
  glDeleteProgram(lit_);
  glDeleteProgram(sky_);
  glDeleteProgram(particles_);
  glDeleteProgram(grass_);
  glDeleteProgram(grade_);
  if (gradeSource_) glDeleteTextures(1, &gradeSource_);
}

void GlRenderer::beginFrame(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  device_.bindTarget(width_, height_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

const GlRenderer::GpuMesh& GlRenderer::upload(const Mesh& mesh) {
  GpuMesh& g = meshes_[&mesh];
  if (g.version == mesh.version()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  g.version = mesh.version();
  return g;
}

void GlRenderer::drawSky(const View& view, const RenderSettings& settings) {
  const Object& cam = view.camera->object();
  Color tint = settings.skybox ? settings.skybox->getColor("_Tint") : view.camera->backgroundColor;
  Color zenith = tint * 1.4f, horizon = settings.fog ? settings.fogColor : Color::lerp(tint, Color::white(), 0.5f);
  float ty = std::tan(view.camera->fieldOfView * 0.5f * mathf::deg2rad);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(sky_);
  set3(sky_, "uRight", cam.right());
  set3(sky_, "uUp", cam.up());
  set3(sky_, "uForward", cam.forward());
  set3(sky_, "uZenith", zenith);
  set3(sky_, "uHorizon", horizon);
  set3(sky_, "uSunDir", view.sun.direction);
  set3(sky_, "uSunColor", view.sun.color * view.sun.intensity);
  glUniform2f(loc(sky_, "uTan"), ty * static_cast<float>(width_) / static_cast<float>(height_), ty);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::drawView(const View& view, const RenderSettings& settings) {
  const Camera& camera = *view.camera;
  switch (camera.clearFlags) {
    case CameraClear::Sky: drawSky(view, settings); break;
    case CameraClear::SolidColor: {
      Color c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      break;
    }
    case CameraClear::DepthOnly: break;
  }
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  glUseProgram(lit_);
  setMat(lit_, "uViewProj", view.projection * view.view);
  set3(lit_, "uAmbient", settings.ambientLight);
  set3(lit_, "uSunDir", view.sun.direction.normalized());
  set3(lit_, "uSunColor", view.sun.color * view.sun.intensity);
  set3(lit_, "uEye", view.eye);
  set3(lit_, "uFogColor", settings.fogColor);
  glUniform2f(loc(lit_, "uFog"), settings.fogStartDistance, settings.fogEndDistance);
  glUniform1i(loc(lit_, "uFogOn"), settings.fog ? 1 : 0);
  glUniform1i(loc(lit_, "uTex"), 0);
  auto count = static_cast<GLint>(view.lights.size());
  glUniform1i(loc(lit_, "uLightCount"), count);
  for (GLint i = 0; i < count; ++i) {
    const LightItem& l = view.lights[static_cast<std::size_t>(i)];
    std::string n = "[" + std::to_string(i) + "]";
    glUniform4f(loc(lit_, ("uLightPos" + n).c_str()), l.position.x, l.position.y, l.position.z, std::max(l.range, 0.01f));
    glUniform4f(loc(lit_, ("uLightColor" + n).c_str()), l.color.r * l.intensity, l.color.g * l.intensity,
                l.color.b * l.intensity, l.type == LightType::Spot ? l.cosHalfAngle : -2.0f);
    set3(lit_, ("uLightDir" + n).c_str(), l.direction);
  }
  glActiveTexture(GL_TEXTURE0);
  GLint colorLoc = loc(lit_, "uColor"), modelLoc = loc(lit_, "uModel"), unlitLoc = loc(lit_, "uUnlit");
  for (const DrawItem& item : view.items) {
    const GpuMesh& g = upload(*item.mesh);
    const Material* m = item.material;
    Color c = m ? m->color : Color::white();
    glUniform4f(colorLoc, c.r, c.g, c.b, c.a);
    glUniform1i(unlitLoc, m && m->shader != ShaderKind::Lit ? 1 : 0);
    const std::shared_ptr<Texture>& tex = m ? m->texture() : nullptr;
    glBindTexture(GL_TEXTURE_2D, tex ? device_.texture(*tex) : device_.whiteTexture());
    glUniformMatrix4fv(modelLoc, 1, GL_FALSE, item.model.m.data());
    glBindVertexArray(g.vao);
    const Mesh::SubMesh& s = item.mesh->submeshes[item.submesh];
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(s.first) * sizeof(std::uint32_t)));
  }
  drawGrass(view, settings);
  drawParticles(view);
}

void GlRenderer::drawGrass(const View& view, const RenderSettings& settings) {
  if (view.terrains.empty()) return;
  glUseProgram(grass_);
  setMat(grass_, "uViewProj", view.projection * view.view);
  set3(grass_, "uEye", view.eye);
  set3(grass_, "uAmbient", settings.ambientLight);
  set3(grass_, "uSunDir", view.sun.direction.normalized());
  set3(grass_, "uSunColor", view.sun.color * view.sun.intensity);
  set3(grass_, "uFogColor", settings.fogColor);
  glUniform2f(loc(grass_, "uFog"), settings.fogStartDistance, settings.fogEndDistance);
  glUniform1i(loc(grass_, "uFogOn"), settings.fog ? 1 : 0);
  glUniform1f(loc(grass_, "uTime"), view.time);
  for (const Terrain* t : view.terrains) {
    const Object& o = t->object();
    setMat(grass_, "uModel", Mat4::trs(o.position(), o.rotation(), o.lossyScale()));
    set3(grass_, "uColor", t->grassColor);
    glUniform1f(loc(grass_, "uDensity"), t->detailObjectDensity);
    glUniform1f(loc(grass_, "uDistance"), t->detailObjectDistance);
    glUniform1f(loc(grass_, "uSpeed"), t->wavingGrassSpeed);
    glUniform1f(loc(grass_, "uSway"), t->wavingGrassStrength * t->wavingGrassAmount * 0.3f);
    const Mesh& grass = *t->grass();
    glBindVertexArray(upload(grass).vao);
    Mat4 model = Mat4::trs(o.position(), o.rotation(), o.lossyScale());
    Frustum frustum(view.projection * view.view);
    for (std::size_t i = 0; i < grass.submeshes.size() && i < t->grassPatches().size(); ++i) {
      Bounds box = t->grassPatches()[i].transformed(model);
      Vec3 nearest = Vec3::max(box.min, Vec3::min(view.eye, box.max));
      if (Vec3::distance(nearest, view.eye) > t->detailObjectDistance || !frustum.intersects(box)) continue;
      const Mesh::SubMesh& s = grass.submeshes[i];
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(s.first) * sizeof(std::uint32_t)));
    }
  }
}

void GlRenderer::finish(const PostProcessVolume* post) {
  if (!post) return;
  if (!gradeSource_ || gradeWidth_ != width_ || gradeHeight_ != height_) {
    if (!gradeSource_) glGenTextures(1, &gradeSource_);
    glBindTexture(GL_TEXTURE_2D, gradeSource_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gradeWidth_ = width_;
    gradeHeight_ = height_;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gradeSource_);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(grade_);
  glUniform1i(loc(grade_, "uFrame"), 0);
  glUniform1f(loc(grade_, "uSaturation"), post->saturation);
  glUniform1f(loc(grade_, "uContrast"), post->contrast);
  glUniform1f(loc(grade_, "uVignette"), post->vignette);
  set3(grade_, "uFilter", post->colorFilter);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::drawParticles(const View& view) {
  if (view.particles.empty()) return;
  const Object& cam = view.camera->object();
  Vec3 right = cam.right(), up = cam.up();
  std::vector<ParticleVertex> verts;
  for (const ParticleSystem* ps : view.particles)
    for (const ParticleSystem::Particle& p : ps->particles()) {
      Color c = ps->colorOf(p);
      Vec3 r = right * (p.size / 2), u = up * (p.size / 2);
      Vec3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u};
      float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      for (int i : {0, 1, 2, 0, 2, 3})
        verts.push_back({corners[i].x, corners[i].y, corners[i].z, uvs[i][0], uvs[i][1], c.r, c.g, c.b, c.a});
    }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glUseProgram(particles_);
  setMat(particles_, "uViewProj", view.projection * view.view);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(ParticleVertex)), verts.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
