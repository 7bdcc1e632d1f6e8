/*
 * Saves a fixed set of GL state on construction and writes the same set back on destruction. Both
 * ends must run with the same context current. State outside the set keeps whatever the drawing
 * left, so a backend that starts changing another setting needs it added to the constructor and
 * the destructor alike.
 */
#include "platform/gl/gl_state_guard.hpp"

namespace platform::gl {

GlStateGuard::GlStateGuard() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &m_program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &m_vertexArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &m_arrayBuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &m_activeTexture);
    // The 2D binding query answers for the active unit, so the caller's unit is saved first and
    // unit 0 selected before its texture is read.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture0);
    glGetIntegerv(GL_VIEWPORT, m_viewport);
    glGetIntegerv(GL_SCISSOR_BOX, m_scissorBox);
    glGetIntegerv(GL_BLEND_SRC_RGB, &m_blendSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &m_blendDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &m_blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &m_blendDstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &m_blendEqRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &m_blendEqAlpha);
    glGetIntegerv(GL_CULL_FACE_MODE, &m_cullMode);
    glGetIntegerv(GL_FRONT_FACE, &m_frontFace);
    glGetIntegerv(GL_DEPTH_FUNC, &m_depthFunc);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_unpackAlignment);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &m_depthMask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_clear);
    m_blend = glIsEnabled(GL_BLEND);
    m_scissor = glIsEnabled(GL_SCISSOR_TEST);
    m_depthTest = glIsEnabled(GL_DEPTH_TEST);
    m_cullFace = glIsEnabled(GL_CULL_FACE);
    m_stencilTest = glIsEnabled(GL_STENCIL_TEST);
}

GlStateGuard::~GlStateGuard() {
    glUseProgram(static_cast<GLuint>(m_program));
    // The index buffer binding is part of the vertex array and returns with it; the
    // GL_ARRAY_BUFFER binding is not, so it is restored on its own.
    glBindVertexArray(static_cast<GLuint>(m_vertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(m_arrayBuffer));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture0));
    // Comes after the texture bind, which needs unit 0 active; the other way round, the saved
    // texture would land on the caller's unit.
    glActiveTexture(static_cast<GLenum>(m_activeTexture));
    glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    glScissor(m_scissorBox[0], m_scissorBox[1], m_scissorBox[2], m_scissorBox[3]);
    // Colour and alpha factors are saved apart, since a caller may have set them differently.
    glBlendFuncSeparate(static_cast<GLenum>(m_blendSrcRgb), static_cast<GLenum>(m_blendDstRgb),
                        static_cast<GLenum>(m_blendSrcAlpha), static_cast<GLenum>(m_blendDstAlpha));
    glBlendEquationSeparate(static_cast<GLenum>(m_blendEqRgb), static_cast<GLenum>(m_blendEqAlpha));
    glCullFace(static_cast<GLenum>(m_cullMode));
    glFrontFace(static_cast<GLenum>(m_frontFace));
    glDepthFunc(static_cast<GLenum>(m_depthFunc));
    glPixelStorei(GL_UNPACK_ALIGNMENT, m_unpackAlignment);
    glDepthMask(m_depthMask);
    glClearColor(m_clear[0], m_clear[1], m_clear[2], m_clear[3]);
    set(GL_BLEND, m_blend);
    set(GL_SCISSOR_TEST, m_scissor);
    set(GL_DEPTH_TEST, m_depthTest);
    set(GL_CULL_FACE, m_cullFace);
    set(GL_STENCIL_TEST, m_stencilTest);
}

void GlStateGuard::set(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }

}
