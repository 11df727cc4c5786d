/*
 * Replays ImGui draw data as indexed, textured triangles through one shader program. The
 * constructor records ImDrawVert's layout in a vertex array; paint then refills the same two
 * buffers for each command list and issues a draw per visible command, with that command's own
 * scissor box and texture. Building, painting and destroying all need the GL context to be
 * current. paint leaves depth testing and face culling off, so whatever draws next must set the
 * state it relies on.
 */
#include "engine/render/gl/gl_ui_painter.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>

#include "engine/render/gl/gl_device.h"

namespace engine {
namespace {

// ImGui places vertices in pixels from the top left with y down, while clip space has y up, hence
// the flipped y. On a screen 200 wide, x = 50 lands at -0.5, and y = 0 lands at the top, 1.
const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv; out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
})";

const char* fragmentSource = R"(#version 330 core
in vec2 vUv; in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); })";

}  // namespace

GlUiPainter::GlUiPainter(GlDevice& device) : device_(device) {
  program_ = GlDevice::program(vertexSource, fragmentSource);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The element buffer binding is stored in the vertex array, so it has to be made while vao_ is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the packed colour bytes to 0..1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
}

GlUiPainter::~GlUiPainter() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ebo_);
  glDeleteProgram(program_);
}

void GlUiPainter::paint(ImDrawData& data) {
  int w = static_cast<int>(data.DisplaySize.x), h = static_cast<int>(data.DisplaySize.y);
  // An empty display draws nothing, which also keeps the shader from dividing by a zero uScreen.
  if (w <= 0 || h <= 0) return;
  device_.bindTarget(w, h);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
  // 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_SCISSOR_TEST);
  glUseProgram(program_);
  glUniform2f(glGetUniformLocation(program_, "uScreen"), data.DisplaySize.x, data.DisplaySize.y);
  glUniform1i(glGetUniformLocation(program_, "uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      ImVec4 c = cmd.ClipRect;
      // An inverted box would give glScissor a negative size, which is a GL error.
      if (c.z <= c.x || c.w <= c.y) continue;
      // glScissor counts from the bottom left, so the box's lower edge is measured up from h: with
      // h = 600, a clip from y 100 to 150 starts at 450 and is 50 high.
      glScissor(static_cast<GLint>(c.x), static_cast<GLint>(static_cast<float>(h) - c.w),
                static_cast<GLsizei>(c.z - c.x), static_cast<GLsizei>(c.w - c.y));
      const auto* texture = static_cast<const Texture*>(cmd.GetTexID());
      glBindTexture(GL_TEXTURE_2D, texture ? device_.texture(*texture) : device_.whiteTexture());
      // IdxOffset counts indices but GL wants a byte offset. VtxOffset is added to each index,
      // which lets 16-bit indices reach past vertex 65535.
      glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                               sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)),
                               static_cast<GLint>(cmd.VtxOffset));
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace engine
