/*
 * Draws a frame of the 3D scene with OpenGL: shadow map, opaque meshes in instanced batches,
 * grass, sky and particles, then an optional smoothing, stretching and grading pass. The order is
 * beginFrame, drawView for each camera in drawing order, then finish. drawView first gathers the
 * visible items into batches, whose matrices sit in one shared instance buffer that both the
 * shadow pass and the lit pass read. bindScene decides whether a view goes straight to the
 * device's frame or to an offscreen picture, and finish brings that picture to the frame. Meshes,
 * height textures and shader variants are created on first use and kept, the first two being
 * refreshed when their version changes.
 */
#include "engine/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>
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

// The sun's diffuse light is worked out per vertex: the meshes are flat-faced or finely cut, so the
// picture is the same, and a software rasteriser is spared that work on every pixel. The point and
// spot lights, which fall off within a face, and the fog (a road is one long face) stay per pixel.
const char* litVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;  // one per instance
uniform mat4 uViewProj, uShadowMatrix;
uniform vec3 uSunDir, uSunColor;
out vec3 vWorld; out vec3 vNormal; out vec2 vUv; out vec4 vShadow; out vec3 vSun;
void main() {
  vec4 w = aModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(aModel) * aNormal;
  vUv = aUv;
  vShadow = uShadowMatrix * w;
  vSun = uSunColor * max(dot(normalize(vNormal), -uSunDir), 0.0);
  gl_Position = uViewProj * w;
})";

// Depth only, for the sun's shadow map.
const char* depthFragment = R"(#version 330 core
void main() {})";

// Switched by #defines, not uniforms: a software rasteriser runs both sides of a branch on a
// uniform, so a draw pays only for the texture, shadows, lights and fog it uses.
const char* litFragment = R"(
in vec3 vWorld; in vec3 vNormal; in vec2 vUv; in vec4 vShadow; in vec3 vSun;
uniform vec4 uColor; uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uAmbient, uEye, uFogColor;
uniform vec2 uFog;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz, range
uniform vec4 uLightColor[8];  // rgb * intensity, cos of the half cone (-2 for a point light)
uniform vec3 uLightDir[8];
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 base = uColor * texture(uTex, vUv);
#else
  vec4 base = uColor;
#endif
  vec3 lit = base.rgb;
#ifndef UNLIT
  float sunlit = 1.0;
#ifdef SHADOWED
  vec3 p = vShadow.xyz / vShadow.w;
  // one read: the map's linear filter already blends four compares, and more reads cost every
  // lit pixel of the higher tiers a good share of their frame on a software rasteriser
  if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) sunlit = texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
#endif
  vec3 light = uAmbient + vSun * sunlit;
#ifdef LIGHTS
  vec3 n = normalize(vNormal);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 d = uLightPos[i].xyz - vWorld;
    float dist = length(d);
    vec3 l = d / max(dist, 1e-4);
    float fade = clamp(1.0 - dist / uLightPos[i].w, 0.0, 1.0);
    float cone = uLightColor[i].w < -1.0 ? 1.0 : smoothstep(uLightColor[i].w, uLightColor[i].w + 0.05, dot(-l, uLightDir[i]));
    light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fade * fade * cone;
  }
#endif
  lit = base.rgb * light;
#endif
#ifdef FOGGED
  lit = mix(lit, uFogColor, clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0));
#endif
  fragColor = vec4(lit, base.a);
})";

// A triangle over the whole view; the view direction through each corner, linear across the screen.
const char* skyVertex = R"(#version 330 core
uniform vec3 uRight, uUp, uForward;
uniform vec2 uTan;
out vec2 vNdc; out vec3 vDir;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  vDir = uForward + p.x * uTan.x * uRight + p.y * uTan.y * uUp;
  gl_Position = vec4(p, 1.0, 1.0);
})";

// The square root brings the zenith colour in early: at dir.y = 0.25 the mix is already half way.
// Below the horizon the colour darkens to 0.7 of itself straight down. The sun term is zero once
// the dot product drops to 0.98, about 11 degrees from the sun's centre.
const char* skyFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uZenith, uHorizon, uSunDir, uSunColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir);
  float h = clamp(dir.y, 0.0, 1.0);
  vec3 c = mix(uHorizon, uZenith, sqrt(h));
  if (dir.y < 0.0) c = uHorizon * (1.0 + dir.y * 0.3);
  // the sun's disc: pow(d, 400) is about exp(-400 (1 - d)) near the sun, here as (1 - 50 (1 - d))^8 by
  // three squarings, a fraction of what pow costs every sky pixel on a software rasteriser
  float sun = clamp(1.0 - 50.0 * (1.0 - dot(dir, -uSunDir)), 0.0, 1.0);
  sun *= sun; sun *= sun; sun *= sun;
  fragColor = vec4(c + uSunColor * sun, 1.0);
})";

// Positions arrive in world space, as drawParticles has already turned the quads towards the
// camera, so there is no model matrix.
const char* particleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv; out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); })";

// r is 0 at the quad's centre, 1 at the middle of a side and about 1.41 at a corner, so the clamp
// cuts the quad down to a soft disc. The factor 1.5 keeps the inner third at full strength: at r =
// 1/3 it gives exactly 1.
const char* particleFragment = R"(#version 330 core
in vec2 vUv; in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vUv - vec2(0.5)) * 2.0;
  fragColor = vec4(vColor.rgb, vColor.a * clamp(1.0 - r, 0.0, 1.0) * 1.5);
})";

// Places one blade vertex of an instanced tile on the terrain. The height lookup shifts uv onto
// texel centres: with 129 samples, uv 0 reads at 0.5/129 and uv 1 at 128.5/129, so terrain edges
// hit the first and last sample. aUv.x is the blade's rank, compared with density times the local
// grass amount; rejected vertices go to a point outside the clip volume. Blades shrink from 60% of
// the distance on, so at 50 units they start at 30 and are gone at 50. Sway is scaled by aUv.y,
// which leaves vertices with 0 there standing still.
const char* grassVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aTile;  // the tile's corner, from the terrain's corner
uniform mat4 uViewProj;
uniform vec3 uEye, uOrigin, uSize;
uniform sampler2D uHeights;  // r: height (0 to 1), g: grass amount
uniform float uResolution, uTileSize;
uniform float uDensity, uDistance, uTime, uSpeed, uSway;
uniform vec2 uFog;
uniform sampler2DShadow uShadowMap; uniform mat4 uShadowMatrix;
out float vTip; out float vFog; out float vSunlit;
void main() {
  // each tile turned by a quarter turn of its own, so the repeat does not show
  int turn = int(fract(sin(dot(aTile, vec2(12.9898, 78.233))) * 43758.5453) * 4.0);
  vec2 c = aPos.xz - vec2(uTileSize * 0.5);
  vec2 r = turn == 0 ? c : turn == 1 ? vec2(-c.y, c.x) : turn == 2 ? -c : vec2(c.y, -c.x);
  vec2 xz = aTile + r + vec2(uTileSize * 0.5);
  vec2 uv = xz / uSize.xz;
  vec2 sample = texture(uHeights, (uv * (uResolution - 1.0) + 0.5) / uResolution).rg;
  vec3 w = uOrigin + vec3(xz.x, sample.r * uSize.y, xz.y);
  float d = distance(w, uEye);
  float fade = 1.0 - smoothstep(uDistance * 0.6, uDistance, d);
  if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0 || aUv.x >= uDensity * sample.g || fade <= 0.0) {
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    return;
  }
  w.y += aPos.y * fade;
  float phase = uTime * uSpeed * 6.2832 + w.x * 0.7 + w.z * 0.5;
  w.xz += aUv.y * uSway * vec2(sin(phase), cos(phase * 0.7));
  vTip = aUv.y;
  // in the sun's shadow per vertex: a blade is a few pixels wide
  vSunlit = 1.0;
#ifdef SHADOWED
  vec4 s = uShadowMatrix * vec4(w, 1.0);
  vec3 p = s.xyz / s.w;
  if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) vSunlit = texture(uShadowMap, vec3(p.xy, p.z - 0.002));
#endif
  vFog = clamp((distance(w, uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  gl_Position = uViewProj * vec4(w, 1.0);
})";

// The sun term uses only the sun's downward part, as if the blade were flat ground, so no normal
// is needed. Brightness runs from 0.55 where vTip is 0 to 1 where it is 1.
const char* grassFragment = R"(
in float vTip; in float vFog; in float vSunlit;
uniform vec3 uColor, uAmbient, uSunDir, uSunColor, uFogColor;
out vec4 fragColor;
void main() {
  vec3 light = uAmbient + uSunColor * max(-uSunDir.y, 0.0) * vSunlit;
  vec3 c = uColor * light * (0.55 + 0.45 * vTip);
#ifdef FOGGED
  c = mix(c, uFogColor, vFog);
#endif
  fragColor = vec4(c, 1.0);
})";

// The offscreen 3D view stretched over the window's frame, colour graded on the way when GRADED and
// its edges tinted when FLASHED: one pass over the window's pixels for all three.
const char* composeFragment = R"(
in vec2 vNdc;
uniform sampler2D uFrame;
uniform float uSaturation, uContrast, uVignette;
uniform vec3 uFilter;
uniform vec4 uFlash;
uniform float uFlashWidth;
out vec4 fragColor;
void main() {
  vec3 c = texture(uFrame, vNdc * 0.5 + 0.5).rgb;
#ifdef GRADED
  c *= uFilter;
  float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = mix(vec3(grey), c, uSaturation);
  c = (c - 0.5) * uContrast + 0.5;
  c *= 1.0 - uVignette * smoothstep(0.4, 1.4, length(vNdc));
  c = clamp(c, 0.0, 1.0);
#endif
#ifdef FLASHED
  vec2 edge = min(vNdc * 0.5 + 0.5, 0.5 - vNdc * 0.5);
  float d = min(edge.x, edge.y);
  c = mix(c, uFlash.rgb, uFlash.a * (d < uFlashWidth ? 1.0 : d < 2.0 * uFlashWidth ? 0.45 : 0.0));
#endif
  fragColor = vec4(c, 1.0);
})";

// Edge smoothing of the small picture before it is stretched over the window (the stretch alone
// shows every stair step of an edge twice as large): a pixel that stands out from its four
// neighbours is blended towards the one across the edge, the more the more it stands out. Five
// reads a pixel, each at a texel's centre through the filtering sampler, so exact: a software
// rasteriser serves filtered reads of 8-bit textures by a fast path that exact texel fetches miss.
const char* smoothFragment = R"(#version 330 core
uniform sampler2D uFrame;
in vec2 vNdc;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec2 uv = vNdc * 0.5 + 0.5;
  vec3 c = textureLod(uFrame, uv, 0.0).rgb;
  vec3 n = textureLodOffset(uFrame, uv, 0.0, ivec2(0, 1)).rgb, s = textureLodOffset(uFrame, uv, 0.0, ivec2(0, -1)).rgb;
  vec3 e = textureLodOffset(uFrame, uv, 0.0, ivec2(1, 0)).rgb, w = textureLodOffset(uFrame, uv, 0.0, ivec2(-1, 0)).rgb;
  float lc = luma(c), ln = luma(n), ls = luma(s), le = luma(e), lw = luma(w);
  float range = max(max(max(ln, ls), max(le, lw)), lc) - min(min(min(ln, ls), min(le, lw)), lc);
  float standsOut = clamp(abs((ln + ls + le + lw) * 0.25 - lc) / max(range, 1e-4), 0.0, 1.0);
  float blend = standsOut * 0.75 * step(0.04, range);
  // an edge along x has its contrast across y: blend with the neighbour above or below
  bool alongX = abs(ln + ls - 2.0 * lc) >= abs(le + lw - 2.0 * lc);
  vec3 across = alongX ? (abs(ln - lc) >= abs(ls - lc) ? n : s) : (abs(le - lc) >= abs(lw - lc) ? e : w);
  fragColor = vec4(mix(c, across, blend), 1.0);
})";

// A caster smaller than this share of its distance draws no shadow.
constexpr float smallCasterShare = 0.02f;

// Nine tightly packed floats; the attribute offsets 12 and 20 in the constructor follow this order
// and must change with it.
struct ParticleVertex {
  float x, y, z, u, v, r, g, b, a;
};

// Gives -1 for a uniform that the linked program does not use, and GL ignores writes to -1. That
// lets callers set the same uniforms on every variant, whichever switches it was built with.
GLint loc(unsigned program, const char* name) { return glGetUniformLocation(program, name); }
// These helpers write to the program in use, not to the one passed, so glUseProgram(p) has to come
// first.
void set3(unsigned p, const char* n, Vec3 v) { glUniform3f(loc(p, n), v.x, v.y, v.z); }
void set3(unsigned p, const char* n, Color c) { glUniform3f(loc(p, n), c.r, c.g, c.b); }
// No transpose: the matrices are stored by column, with the translation in elements 12 to 14.
void setMat(unsigned p, const char* n, const Mat4& m) { glUniformMatrix4fv(loc(p, n), 1, GL_FALSE, m.m.data()); }

// The program for one set of shader switches, compiled on first use.
unsigned variant(std::unordered_map<unsigned, unsigned>& cache, const char* vertex, const char* fragment, unsigned features) {
  auto found = cache.find(features);
  if (found != cache.end()) return found->second;
  // GLSL wants #version ahead of the code, which is why the sources given to this function carry
  // none and get it here, followed by the defines.
  std::string head = "#version 330 core\n";
  // Bit n of the feature set switches on names[n], so this order and the feature flags must match.
  // For example 5, binary 101, defines TEXTURED and LIGHTS.
  const char* names[] = {"TEXTURED", "SHADOWED", "LIGHTS", "FOGGED", "UNLIT"};
  for (unsigned bit = 0; bit < std::size(names); ++bit)
    if (features & (1u << bit)) head += std::string("#define ") + names[bit] + "\n";
  // Both stages get the same defines, so their inputs and outputs agree. A failed compile throws
  // before anything is cached.
  unsigned program = GlDevice::program((head + vertex).c_str(), (head + fragment).c_str());
  cache.emplace(features, program);
  return program;
}

}  // namespace

// Builds the programs without per-draw switches up front; the lit and grass ones wait until
// variant needs them. A shader that fails to build throws out of the constructor.
GlRenderer::GlRenderer(GlDevice& device) : device_(device) {
  // Shares the vertex shader with the lit pass, so a caster is placed in the shadow map by the
  // same model transform as on screen.
  depth_ = GlDevice::program((std::string("#version 330 core\n") + litVertex).c_str(), depthFragment);
  sky_ = GlDevice::program(skyVertex, skyFragment);
  particles_ = GlDevice::program(particleVertex, particleFragment);
  // The compose and smooth passes borrow the sky's vertex shader for its screen-covering triangle
  // and read only vNdc from it. Vertex ids 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), which
  // contains the whole view.
  stretch_ = GlDevice::program(skyVertex, (std::string("#version 330 core\n") + composeFragment).c_str());
  grade_ = GlDevice::program(skyVertex, (std::string("#version 330 core\n#define GRADED\n") + composeFragment).c_str());
  stretchFlashed_ = GlDevice::program(skyVertex, (std::string("#version 330 core\n#define FLASHED\n") + composeFragment).c_str());
  gradeFlashed_ = GlDevice::program(skyVertex, (std::string("#version 330 core\n#define GRADED\n#define FLASHED\n") + composeFragment).c_str());
  smooth_ = GlDevice::program(skyVertex, smoothFragment);
  // The core profile refuses to draw without a bound vertex array, even when the shader reads only
  // gl_VertexID.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &tileVbo_);
  glBindVertexArray(particleVao_);
  // Each attribute pointer captures the buffer bound at that moment, so this must precede them.
  // The array object remembers the layout, and drawParticles later replaces only the buffer's
  // contents.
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
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteBuffers(1, &tileVbo_);
  for (auto& [terrain, h] : heightTextures_) glDeleteTextures(1, &h.name);
  // These objects are made only when a frame first needs shadows or an offscreen picture, so they
  // may still be 0.
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  if (smoothFbo_) glDeleteFramebuffers(1, &smoothFbo_);
  if (smoothColor_) glDeleteTextures(1, &smoothColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  if (shadowMap_) glDeleteTextures(1, &shadowMap_);
  for (auto& [features, program] : litVariants_) glDeleteProgram(program);
  for (auto& [features, program] : grassVariants_) glDeleteProgram(program);
  glDeleteProgram(depth_);
  glDeleteProgram(sky_);
  glDeleteProgram(particles_);
  glDeleteProgram(stretch_);
  glDeleteProgram(grade_);
  glDeleteProgram(stretchFlashed_);
  glDeleteProgram(gradeFlashed_);
  glDeleteProgram(smooth_);
}

RendererInfo GlRenderer::rendererInfo() const {
  auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    // glGetString returns null on an error, and a std::string must not be built from null.
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
  };
  return {text(GL_VENDOR), text(GL_RENDERER)};
}

// Resets the per-frame state; nothing is cleared yet. `post` is kept as a bare pointer and read
// again in finish, so it must live until then.
void GlRenderer::beginFrame(int width, int height, const PostProcessVolume* post, const RenderSettings& look) {
  // At least one pixel each way, so the aspect ratio in drawSky never divides by zero, as with a
  // minimised window.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  post_ = post;
  flash_ = look.edgeFlash;
  flashWidth_ = look.edgeFlashWidth;
  // drawView compares this counter with the frame of the stored shadow map to decide on reuse.
  ++frame_;
  stats_ = {};
  offscreen_ = sceneCleared_ = targetCleared_ = false;
  device_.bindTarget(width_, height_);
}

void GlRenderer::clearTarget() {
  // left until known: a scaled 3D view is stretched over all of it, so it needs no clear
  if (targetCleared_) return;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Later cameras of the frame come through here too, and must not wipe what earlier ones drew.
  targetCleared_ = true;
}

// Returns the mesh's GPU copy, refilling it when the version differs. Refilling changes the bound
// vertex array and array buffer, so callers bind what they need afterwards.
const GlRenderer::GpuMesh& GlRenderer::upload(const Mesh& mesh) {
  GpuMesh& g = meshes_[&mesh];
  if (g.version == mesh.version()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  // The vertex array records the index buffer binding and the attribute pointers, so it must be
  // bound before them. Locations 0 to 2 are fixed here; 3 and up hold per-instance data and are
  // set at each draw.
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
  // With fog on, the horizon takes the fog colour, so far geometry fades into the same colour that
  // the sky has behind it.
  Color zenith = tint * 1.4f, horizon = settings.fog ? settings.fogColor : Color::lerp(tint, Color::white(), 0.5f);
  // Half the view's height at distance 1. For 60 degrees this is tan 30 = 0.577, and at 1280x720
  // the horizontal value passed below is 0.577 * 1.778 = 1.026.
  float ty = std::tan(view.camera->fieldOfView * 0.5f * mathf::deg2rad);
  // drawn after the opaque meshes, only where nothing stands in front of it
  glEnable(GL_DEPTH_TEST);
  // The sky triangle lies at depth 1, the same value the depth buffer was cleared to, so GL_LESS
  // would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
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
  // Restored for the code that follows: glClear obeys the depth mask, so leaving it off would stop
  // the next view's depth clear.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// Sorts the items by distance from the eye and groups equal keys. A batch takes its place from its
// nearest member and keeps its members nearest first, which drawShadows relies on. With A at
// distance 5, B at 3 and another A at 9, the result is B, then A with its instances 5 and 9.
std::vector<GlRenderer::Batch> GlRenderer::batch(const View& view) {
  // one draw per mesh, submesh and material, nearest first so the depth test spares the pixels behind
  struct Key {
    const Mesh* mesh;
    std::size_t submesh, lod;
    const Material* material;
    bool operator==(const Key&) const = default;
  };
  std::vector<std::pair<float, std::size_t>> order;
  order.reserve(view.items.size());
  for (std::size_t i = 0; i < view.items.size(); ++i) {
    const Mat4& m = view.items[i].model;
    // The translation column of the model matrix, so distance is measured to the object's origin
    // and not to its bounds.
    Vec3 at{m.m[12], m.m[13], m.m[14]};
    order.push_back({(at - view.eye).sqrMagnitude(), i});
  }
  // Equal distances fall back to the item index, which keeps the order stable between frames.
  std::sort(order.begin(), order.end());
  std::vector<Batch> batches;
  std::vector<std::vector<const Mat4*>> members;
  std::vector<Key> keys;
  for (const auto& [distance, i] : order) {
    const DrawItem& item = view.items[i];
    Key key{item.mesh, item.submesh, item.lod, item.material};
    std::size_t k = 0;
    while (k < keys.size() && !(keys[k] == key)) ++k;
    if (k == keys.size()) {
      keys.push_back(key);
      members.emplace_back();
      batches.push_back({item.mesh, item.submesh, item.lod, item.material, 0, 0});
    }
    members[k].push_back(&item.model);
  }
  // The groups are laid end to end, each batch keeping its start and count. The CPU copy stays
  // because drawShadows reads the positions from it. Both copies are replaced by the next call, so
  // batches are valid only for the view they were made for.
  instances_.clear();
  for (std::size_t k = 0; k < batches.size(); ++k) {
    batches[k].first = instances_.size();
    batches[k].count = members[k].size();
    for (const Mat4* m : members[k]) instances_.push_back(*m);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Mat4)), instances_.data(), GL_STREAM_DRAW);
  return batches;
}

// Draws all instances of a batch with whatever program is in use; the caller sets the program, its
// uniforms and its textures.
void GlRenderer::drawBatch(const Batch& b) {
  const GpuMesh& g = upload(*b.mesh);
  glBindVertexArray(g.vao);
  // Bound after upload, which may have left the mesh's own vertex buffer bound; the pointers below
  // would then read vertices as matrices.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // A mat4 attribute takes four locations, 3 to 6, one for each column. The start of the batch
  // goes into the offset: with 64-byte matrices, first = 10 and column 2 give 640 + 32 = 672
  // bytes.
  for (GLuint col = 0; col < 4; ++col) {
    glEnableVertexAttribArray(3 + col);
    glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                          reinterpret_cast<void*>(b.first * sizeof(Mat4) + col * 4 * sizeof(float)));
    // Advances once for each instance instead of once for each vertex.
    glVertexAttribDivisor(3 + col, 1);
  }
  // The range counts indices, while the draw call wants a byte offset, hence the multiplication
  // below.
  const Mesh::SubMesh& s = b.mesh->range(b.submesh, b.lod);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.count), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(s.first) * sizeof(std::uint32_t)),
                          static_cast<GLsizei>(b.count));
}

// Renders the casters' depth as seen from the sun and returns the matrix from world space to
// shadow map coordinates. It reads instances_ and the instance buffer, so batch must have run for
// this same view. On return the scene's target is bound again.
Mat4 GlRenderer::drawShadows(const View& view, const RenderSettings& settings, const std::vector<Batch>& batches) {
  int size = settings.shadowResolution;
  // Storage is remade only when the resolution setting changes; the texture and framebuffer names
  // are kept.
  if (!shadowMap_ || shadowSize_ != size) {
    if (!shadowMap_) glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a sampler2DShadow read return the result of the depth comparison; together with linear
    // filtering, that is a blend of the neighbouring compares.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // The framebuffer has no colour attachment, so colour drawing and reading are switched off for
    // it.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    shadowSize_ = size;
  }
  // a box around the eye seen from the sun, moved in whole texels so the shadows stand still
  float reach = settings.shadowDistance;
  Vec3 dir = view.sun.direction.normalized();
  // With the sun almost straight up or down, the up vector would be nearly parallel to the view
  // direction and give no usable sideways axis, so forward takes its place.
  Quat facing = Quat::lookRotation(dir, std::abs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
  // The centre lies half the reach ahead of the eye, so along the view the box runs from half a
  // reach behind to one and a half ahead, spending more of the map on what is seen.
  Vec3 centre = view.eye + view.camera->object().forward() * (reach * 0.5f);
  Mat4 look = Mat4::view({0, 0, 0}, facing);
  Vec3 local = look.transformPoint(centre);
  // The box is twice the reach wide. For a reach of 40 and a map of 2048, a texel covers 80 /
  // 2048, about 0.039 units, and the centre moves only in steps of that.
  float texel = 2 * reach / static_cast<float>(size);
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  // The viewpoint backs off three reaches against the light, and the far plane is at six, so the
  // centre sits in the middle of the depth range and casters well above it are still caught.
  Mat4 lightView = Mat4::view(facing * Vec3{local.x, local.y, local.z - reach * 3}, facing);
  Mat4 lightProj = Mat4::orthographic(reach, reach, 0.1f, reach * 6);
  Mat4 lightViewProj = lightProj * lightView;

  // not bound for sampling while it is drawn into
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the sun, so that lit faces do not shadow
  // themselves; the lit and grass shaders subtract a small bias on top.
  glPolygonOffset(2, 4);
  glUseProgram(depth_);
  setMat(depth_, "uViewProj", lightViewProj);
  // a batch's instances come nearest first: only those within the shadows' reach cast, and small ones
  // only nearer still (a can's shadow is lost in the map's texels from a few metres on)
  float castReach = reach * 1.5f;
  for (Batch b : batches) {
    // A mesh that carries one box for each submesh is the one treated as ground here.
    if (b.mesh->submeshBounds.size() == b.mesh->submeshes.size()) continue;  // the ground casts nothing worth its cost
    std::size_t near = 0;
    while (near < b.count) {
      const Mat4& m = instances_[b.first + near];
      // The reach grows with the instance's size: a half diagonal of 0.1 casts up to 0.1 / 0.02 =
      // 5 units away, while from 1.2 on a castReach of 60 is the limit.
      float reachOfSize = std::min(castReach, b.mesh->bounds().transformed(m).extents().magnitude() / smallCasterShare);
      if ((Vec3{m.m[12], m.m[13], m.m[14]} - view.eye).sqrMagnitude() > reachOfSize * reachOfSize) break;
      ++near;
    }
    if (near == 0) continue;
    // b is a copy, so cutting its count leaves the caller's batch whole for the lit pass.
    b.count = near;
    drawBatch(b);
    ++stats_.shadowDrawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  bindScene(settings.renderScale);
  Mat4 bias;
  // Maps clip coordinates from -1..1 to the 0..1 of texture coordinates and stored depth: -1
  // becomes -0.5 + 0.5 = 0, and 1 becomes 1. The last four numbers are the translation column.
  bias.m = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
  return bias * lightViewProj;
}

// Binds the target for 3D drawing. The device's frame serves directly when there is no scaling,
// grading or edge flash; otherwise the view goes into an offscreen picture that finish processes.
void GlRenderer::bindScene(float scale) {
  bool scaled = scale < 0.99f;
  if (!scaled && !post_ && flash_.a <= 0) {
    device_.bindTarget(width_, height_);
    clearTarget();
    return;
  }
  int w = width_, h = height_;
  if (scaled) {
    // Rounded down but never to 0: 1280x720 at 0.5 becomes 640x360.
    w = std::max(1, static_cast<int>(static_cast<float>(width_) * scale));
    h = std::max(1, static_cast<int>(static_cast<float>(height_) * scale));
  }
  if (!sceneFbo_ || w != sceneWidth_ || h != sceneHeight_) {
    if (!sceneFbo_) {
      glGenFramebuffers(1, &sceneFbo_);
      glGenTextures(1, &sceneColor_);
      glGenRenderbuffers(1, &sceneDepth_);
      glGenFramebuffers(1, &smoothFbo_);
      glGenTextures(1, &smoothColor_);
    }
    auto makeColor = [&](unsigned texture, unsigned fbo) {
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      // There are no mipmaps, so the default minifying filter would leave the texture incomplete
      // for sampling. Clamping keeps the stretch from blending in the opposite edge.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    };
    makeColor(sceneColor_, sceneFbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    // Attaches to the framebuffer that makeColor has just left bound, so it must stay between the
    // two makeColor calls. The smoothing target gets no depth, as it only receives a full-screen
    // pass.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    makeColor(smoothColor_, smoothFbo_);
    sceneWidth_ = w;
    sceneHeight_ = h;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glViewport(0, 0, w, h);
  // Tells finish that there is a picture to bring to the frame.
  offscreen_ = true;
  scaled_ = scaled;
  // Once a frame: a second camera binds the same picture and must find the first one's drawing in
  // it.
  if (!sceneCleared_) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sceneCleared_ = true;
  }
}

// Draws one camera's picture over what earlier cameras left. The target is bound and the batches
// built before the shadow pass, which uses the batches and returns with the target bound again.
void GlRenderer::drawView(const View& view, const RenderSettings& settings) {
  const Camera& camera = *view.camera;
  bindScene(settings.renderScale);
  std::vector<Batch> batches = batch(view);
  // No shadow pass without a sun that shines, points clearly downwards and has something to draw.
  bool shadows = settings.shadowResolution > 0 && view.sun.intensity > 0 && view.sun.direction.y < -0.05f && !batches.empty();
  Mat4 shadowMatrix;
  if (shadows) {
    // the last frame's map serves every other frame while the eye stays put: a walker's shadow lags a frame
    Vec3 forward = camera.object().forward();
    // The stored frame number stays that of the real drawing, so a map drawn in frame 10 serves 11
    // and is redrawn in 12. Moving half a unit, turning by more than about 2.6 degrees, another
    // camera or another map size also forces a redraw.
    bool fresh = lastShadow_.camera == &camera && lastShadow_.frame + 1 == frame_ && lastShadow_.size == settings.shadowResolution &&
                 (lastShadow_.eye - view.eye).sqrMagnitude() < 0.25f && Vec3::dot(lastShadow_.forward, forward) > 0.999f;
    if (!fresh) lastShadow_ = {&camera, view.eye, forward, drawShadows(view, settings, batches), frame_, settings.shadowResolution};
    // The matrix stored with the map, not a new one: a reused map is only right with the matrix it
    // was drawn with.
    shadowMatrix = lastShadow_.matrix;
  }

  switch (camera.clearFlags) {
    case CameraClear::Sky: break;  // after the opaque meshes
    case CameraClear::SolidColor: {
      Color c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      break;
    }
    case CameraClear::DepthOnly: break;
  }
  // Each camera starts with fresh depth, so a later one, such as a weapon camera, is not hidden by
  // the nearer geometry of the world behind it.
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  unsigned viewFeatures = (shadows ? Shadowed : 0) | (view.lights.empty() ? 0 : Lights) | (settings.fog ? Fogged : 0);
  Mat4 viewProj = view.projection * view.view;
  // Uniform values stay with a program between views, so the list is local to this call and makes
  // each variant take this view's values once.
  std::vector<unsigned> prepared;
  // binds a variant, with this view's uniforms the first time the view uses it
  auto useLit = [&](unsigned features) {
    unsigned p = variant(litVariants_, litVertex, litFragment, features);
    glUseProgram(p);
    if (std::find(prepared.begin(), prepared.end(), p) != prepared.end()) return p;
    prepared.push_back(p);
    setMat(p, "uViewProj", viewProj);
    setMat(p, "uShadowMatrix", shadowMatrix);
    // Samplers of different types must not point to the same unit in one draw, so the shadow map
    // sits on unit 1 and the colour texture on unit 0.
    glUniform1i(loc(p, "uShadowMap"), 1);
    set3(p, "uAmbient", settings.ambientLight);
    set3(p, "uSunDir", view.sun.direction.normalized());
    set3(p, "uSunColor", view.sun.color * view.sun.intensity);
    set3(p, "uEye", view.eye);
    set3(p, "uFogColor", settings.fogColor);
    glUniform2f(loc(p, "uFog"), settings.fogStartDistance, settings.fogEndDistance);
    glUniform1i(loc(p, "uTex"), 0);
    // The shader's light arrays have 8 entries, so a view must not carry more lights than that.
    auto count = static_cast<GLint>(view.lights.size());
    glUniform1i(loc(p, "uLightCount"), count);
    for (GLint i = 0; i < count; ++i) {
      const LightItem& l = view.lights[static_cast<std::size_t>(i)];
      std::string n = "[" + std::to_string(i) + "]";
      // The range is a divisor in the shader's fade, so it is kept above zero.
      glUniform4f(loc(p, ("uLightPos" + n).c_str()), l.position.x, l.position.y, l.position.z, std::max(l.range, 0.01f));
      // The fourth component is the cosine of the spot's half angle. A cosine is never below -1,
      // so -2 marks a point light unmistakably.
      glUniform4f(loc(p, ("uLightColor" + n).c_str()), l.color.r * l.intensity, l.color.g * l.intensity,
                  l.color.b * l.intensity, l.type == LightType::Spot ? l.cosHalfAngle : -2.0f);
      set3(p, ("uLightDir" + n).c_str(), l.direction);
    }
    return p;
  };
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_ : 0);
  // Unit 0 stays active from here on, so that texture uploads and material binds do not displace
  // the shadow map on unit 1.
  glActiveTexture(GL_TEXTURE0);
  unsigned current = 0;
  for (const Batch& b : batches) {
    const Material* m = b.material;
    const std::shared_ptr<Texture>& tex = m ? m->texture() : nullptr;
    unsigned features = viewFeatures | (tex ? Textured : 0);
    // Other shader kinds lose shadows and lights but keep texture and fog. Dropping the unused
    // bits also avoids compiling variants that would look the same.
    if (m && m->shader != ShaderKind::Lit) features = (features & ~(Shadowed | Lights)) | Unlit;
    unsigned p = variant(litVariants_, litVertex, litFragment, features);
    // Consecutive batches with the same variant skip the rebinding; only the colour and texture
    // change between them.
    if (p != current) current = useLit(features);
    // An item without a material is drawn white, lit and untextured.
    Color c = m ? m->color : Color::white();
    glUniform4f(loc(p, "uColor"), c.r, c.g, c.b, c.a);
    if (tex) glBindTexture(GL_TEXTURE_2D, device_.texture(*tex));
    drawBatch(b);
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(b.count);
  }
  // The order matters: the sky fills only pixels that meshes and grass left at the far depth, and
  // particles come last because they write no depth, so a later sky would paint over them.
  drawGrass(view, settings, shadows ? &shadowMatrix : nullptr);
  if (camera.clearFlags == CameraClear::Sky) drawSky(view, settings);
  drawParticles(view);
}

// Packs the terrain for the grass vertex shader, two floats a texel: height first, then grass
// amount. It is rebuilt when the terrain's version changes.
unsigned GlRenderer::heightTexture(const Terrain& t) {
  HeightTexture& h = heightTextures_[&t];
  if (h.name && h.version == t.version()) return h.name;
  // The same lower limit of 2 is used for uResolution in drawGrass; the two must agree for the
  // shader to hit the texel centres.
  int n = std::max(2, t.resolution);
  std::vector<float> texels(static_cast<std::size_t>(n * n * 2), 0);
  // A terrain with fewer heights than its resolution asks for is treated as flat instead of being
  // read past the end.
  bool sampled = t.heights.size() >= static_cast<std::size_t>(n * n);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      auto i = static_cast<std::size_t>(z * n + x);
      texels[i * 2] = sampled ? t.heights[i] : 0;
      texels[i * 2 + 1] = t.grassAt(x, z);
    }
  if (!h.name) glGenTextures(1, &h.name);
  glBindTexture(GL_TEXTURE_2D, h.name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RG32F, n, n, 0, GL_RG, GL_FLOAT, texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  h.version = t.version();
  return h.name;
}

// Draws each terrain's grass by repeating one tile mesh over the nearby visible tiles. Expects
// unit 1 to hold the shadow map when a matrix is given, and depth testing to be on, as drawView
// leaves them.
void GlRenderer::drawGrass(const View& view, const RenderSettings& settings, const Mat4* shadowMatrix) {
  if (view.terrains.empty()) return;
  unsigned grass_ = variant(grassVariants_, grassVertex, grassFragment, (shadowMatrix ? Shadowed : 0) | (settings.fog ? Fogged : 0));
  glUseProgram(grass_);
  glUniform1i(loc(grass_, "uShadowMap"), 1);
  if (shadowMatrix) setMat(grass_, "uShadowMatrix", *shadowMatrix);
  setMat(grass_, "uViewProj", view.projection * view.view);
  set3(grass_, "uEye", view.eye);
  set3(grass_, "uAmbient", settings.ambientLight);
  set3(grass_, "uSunDir", view.sun.direction.normalized());
  set3(grass_, "uSunColor", view.sun.color * view.sun.intensity);
  set3(grass_, "uFogColor", settings.fogColor);
  glUniform2f(loc(grass_, "uFog"), settings.fogStartDistance, settings.fogEndDistance);
  glUniform1f(loc(grass_, "uTime"), view.time);
  glUniform1f(loc(grass_, "uTileSize"), Terrain::grassTileSize);
  glUniform1i(loc(grass_, "uHeights"), 0);
  Frustum frustum(view.projection * view.view);
  for (const Terrain* t : view.terrains) {
    const Mesh& tile = *t->grassTile();
    if (tile.indices.empty() || t->detailObjectDensity <= 0) continue;
    Vec3 origin = t->object().position();
    // the tiles within the detail distance that the camera sees, by ring: far blades cover a pixel or two
    // and are shrinking into the ground, so the outer rings draw a share of them
    struct Ring {
      // Up to which share of the detail distance the ring extends, and which share of its blades
      // it draws.
      float reachShare, bladeShare;
      std::vector<float> corners;
    };
    // For a reach of 40: all blades up to 20 units, half of them up to 30 and a quarter up to 40.
    std::array<Ring, 3> rings{{{0.5f, 1, {}}, {0.75f, 0.5f, {}}, {1, 0.25f, {}}}};
    const float step = Terrain::grassTileSize, reach = t->detailObjectDistance;
    // The tiles that the reach can touch, limited to the terrain. Were tiles 4 wide, an eye 10
    // from the corner with reach 20 would give x0 = max(0, floor(-2.5)) = 0 and x1 = 7, if the
    // terrain goes that far. An eye too far outside leaves an empty range.
    int x0 = std::max(0, static_cast<int>(std::floor((view.eye.x - reach - origin.x) / step)));
    int z0 = std::max(0, static_cast<int>(std::floor((view.eye.z - reach - origin.z) / step)));
    int x1 = std::min(static_cast<int>(std::ceil(t->size.x / step)) - 1, static_cast<int>((view.eye.x + reach - origin.x) / step));
    int z1 = std::min(static_cast<int>(std::ceil(t->size.z / step)) - 1, static_cast<int>((view.eye.z + reach - origin.z) / step));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        Vec3 lo{origin.x + x * step, 0, origin.z + z * step};
        float ground = t->sampleHeight(lo + Vec3{step / 2, 0, step / 2});
        // Height is sampled only at the tile's middle, so the box gets 4 units below and 5 above
        // to allow for slopes and the blades themselves.
        Bounds box{{lo.x, ground - 4, lo.z}, {lo.x + step, ground + 5, lo.z + step}};
        // The eye clamped into the box is the box's nearest point; inside the box it is the eye
        // itself, at distance 0.
        Vec3 nearest = Vec3::max(box.min, Vec3::min(view.eye, box.max));
        float distance = Vec3::distance(nearest, view.eye);
        if (distance > reach || !frustum.intersects(box)) continue;
        // The search always finds a ring, because tiles beyond the reach were skipped just above
        // and the last ring's share is 1. Lowering that share would break the dereference.
        Ring& ring = *std::find_if(rings.begin(), rings.end(), [&](const Ring& r) { return distance <= reach * r.reachShare; });
        ring.corners.push_back(static_cast<float>(x) * step);
        ring.corners.push_back(static_cast<float>(z) * step);
      }
    std::vector<float> corners;
    // The rings are joined in order into one buffer, so the draw loop below finds each by adding
    // up the sizes before it.
    for (const Ring& r : rings) corners.insert(corners.end(), r.corners.begin(), r.corners.end());
    if (corners.empty()) continue;
    set3(grass_, "uColor", t->grassColor);
    set3(grass_, "uOrigin", origin);
    set3(grass_, "uSize", t->size);
    glUniform1f(loc(grass_, "uResolution"), static_cast<float>(std::max(2, t->resolution)));
    glUniform1f(loc(grass_, "uDensity"), t->detailObjectDensity);
    glUniform1f(loc(grass_, "uDistance"), reach);
    glUniform1f(loc(grass_, "uSpeed"), t->wavingGrassSpeed);
    glUniform1f(loc(grass_, "uSway"), t->wavingGrassStrength * t->wavingGrassAmount * 0.3f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, heightTexture(*t));
    // Binds the tile's vertex array after the upload, so that attribute 3 below is set on this
    // array and not on a mesh's.
    glBindVertexArray(upload(tile).vao);
    glBindBuffer(GL_ARRAY_BUFFER, tileVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(3);
    glVertexAttribDivisor(3, 1);
    // the blades ranked below the density (and the ring's share), which come first in the tile
    auto blades = static_cast<float>(tile.indices.size() / 3);
    // Counted in floats, two for each tile, not in tiles.
    std::size_t first = 0;
    for (const Ring& r : rings) {
      if (r.corners.empty()) continue;
      glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), reinterpret_cast<void*>(first * sizeof(float)));
      first += r.corners.size();
      // One triangle is one blade. With 64 blades, density 0.5 and a ring share of 0.25, 8 are
      // drawn, which is 24 indices. The density is capped at 1 so the count cannot run past the
      // index buffer; the shader still drops blades where the local grass amount is lower.
      auto drawn = static_cast<GLsizei>(std::ceil(blades * std::min(t->detailObjectDensity, 1.0f) * r.bladeShare));
      glDrawElementsInstanced(GL_TRIANGLES, drawn * 3, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(r.corners.size() / 2));
      ++stats_.drawCalls;
    }
    stats_.grassTiles += static_cast<int>(corners.size() / 2);
  }
}

// Completes the frame after the last view. Without an offscreen picture, all that may be left to
// do is the clear, for a frame in which no camera drew.
void GlRenderer::finish() {
  if (!offscreen_) {
    clearTarget();
    return;
  }
  // The passes below cover the whole target and must replace its pixels, so depth testing and
  // blending left over from the views are turned off.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(emptyVao_);
  unsigned source = sceneColor_;
  if (scaled_) {
    // the smaller view's edges smoothed before the stretch, which would show every stair step twice as large
    glBindFramebuffer(GL_FRAMEBUFFER, smoothFbo_);
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    glUseProgram(smooth_);
    glUniform1i(loc(smooth_, "uFrame"), 0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The smoothed copy has the same small size; the stretch below reads it in place of the raw
    // picture.
    source = smoothColor_;
  }
  // Also sets the viewport back to the full frame size. It may bind a texture of its own when it
  // reallocates, so the source is bound after it.
  device_.bindTarget(width_, height_);
  bool flashed = flash_.a > 0;
  // Four programs cover the pairs of grading and flash, so a plain stretch pays for neither.
  unsigned p = post_ ? (flashed ? gradeFlashed_ : grade_) : (flashed ? stretchFlashed_ : stretch_);
  glUseProgram(p);
  glUniform1i(loc(p, "uFrame"), 0);
  if (flashed) {
    glUniform4f(loc(p, "uFlash"), flash_.r, flash_.g, flash_.b, flash_.a);
    glUniform1f(loc(p, "uFlashWidth"), flashWidth_);
  }
  if (post_) {
    glUniform1f(loc(p, "uSaturation"), post_->saturation);
    glUniform1f(loc(p, "uContrast"), post_->contrast);
    glUniform1f(loc(p, "uVignette"), post_->vignette);
    set3(p, "uFilter", post_->colorFilter);
  }
  glBindTexture(GL_TEXTURE_2D, source);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);  // both are drawn into again next frame
}

// Builds camera-facing quads on the CPU for the view's particle systems and draws them in one
// call. Relies on the depth test that drawView switched on, so meshes in front hide them.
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
      // Two triangles sharing the diagonal from corner 0 to corner 2; there is no index buffer, so
      // those two corners are repeated.
      for (int i : {0, 1, 2, 0, 2, 3})
        verts.push_back({corners[i].x, corners[i].y, corners[i].z, uvs[i][0], uvs[i][1], c.r, c.g, c.b, c.a});
    }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Tested against depth but not written, so that a quad's transparent rim does not cut out the
  // particles behind it.
  glDepthMask(GL_FALSE);
  glUseProgram(particles_);
  setMat(particles_, "uViewProj", view.projection * view.view);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(ParticleVertex)), verts.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
  // Put back for the next view, whose depth clear would otherwise do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
