#pragma once
#include <epoxy/gl.h>

namespace platform::gl {

// The GL state the 2D and 3D backends change while they draw, read when the guard is made and
// written back when it goes, so the two share one context without knowing of each other (the
// 3D scene draws first, then the 2D interface over it). Made on the render thread around one
// draw call; it only reads and writes state, it owns no GL object. Texture unit 0 is active
// while the guard lives.
class GlStateGuard {
public:
    GlStateGuard();
    ~GlStateGuard();
    GlStateGuard(const GlStateGuard&) = delete;
    GlStateGuard& operator=(const GlStateGuard&) = delete;

    // Switches one capability on or off.
    static void set(GLenum cap, bool on);

private:
    GLint m_program, m_vertexArray, m_arrayBuffer, m_activeTexture, m_texture0;
    GLint m_viewport[4], m_scissorBox[4];
    GLint m_blendSrcRgb, m_blendDstRgb, m_blendSrcAlpha, m_blendDstAlpha, m_blendEqRgb, m_blendEqAlpha;
    GLint m_cullMode, m_frontFace, m_depthFunc, m_unpackAlignment;
    GLboolean m_blend, m_scissor, m_depthTest, m_cullFace, m_stencilTest, m_depthMask;
    GLfloat m_clear[4];
};

}
