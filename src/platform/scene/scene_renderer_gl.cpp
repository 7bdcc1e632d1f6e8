/*
 * Draws finished RenderFrames with OpenGL ES 3, uploading geometries and textures the first time a
 * draw needs them. render() saves the GL state, picks the framebuffer and calls drawFrame(), which
 * walks the draw commands in order; with multisampling on, the scene goes into a framebuffer of
 * its own and is then resolved into the one bound on entry. Uploaded copies are kept in maps keyed
 * by the address of the source object, with an owner reference that shows when that object is
 * gone. A current GL context is needed throughout, from create() to the destructor.
 */
#include "platform/scene/scene_renderer_gl.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/display/display_log.hpp"
#include "platform/gl/gl_program.hpp"
#include "platform/gl/gl_state_guard.hpp"
#include "platform/runtime/mipmap_chain.hpp"
#include "platform/scene/geometry.hpp"
#include "platform/scene/texture.hpp"

namespace platform::scene {

namespace {

static_assert(sizeof(GLuint) == sizeof(unsigned) && sizeof(GLint) == sizeof(int),
              "GL names are kept as plain integers");

// Locations 0, 1 and 2 are the attribute slots that bindVertexLayout() fills, so the two must
// change together. u_mvp is the view projection alone for batches and includes the model matrix
// for other draws.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// Three fragment shaders, so that a pixel pays only for what its draw needs: the software
// rasteriser runs them for every pixel, and a texture fetch or a possible discard (which keeps
// it from writing depth before shading) costs there even when it changes nothing.
constexpr const char* kTexturedFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
uniform vec4 u_colour;
out vec4 o_colour;
void main() {
    o_colour = texture(u_texture, v_uv) * v_colour * u_colour;
}
)";

// The cut compares the final alpha, after texture, vertex and uniform colour are multiplied: a
// texel of 0.8 under a material alpha of 0.5 gives 0.4 and is dropped at a cut of 0.45.
constexpr const char* kAlphaCutFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
uniform vec4 u_colour;
uniform float u_alphaCut;
out vec4 o_colour;
void main() {
    o_colour = texture(u_texture, v_uv) * v_colour * u_colour;
    if (o_colour.a < u_alphaCut) discard;
}
)";

// Without u_texture and u_alphaCut their locations come back as -1, which is how drawFrame() knows
// to skip the texture bind and the cut.
constexpr const char* kPlainFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 v_colour;
uniform vec4 u_colour;
out vec4 o_colour;
void main() {
    o_colour = v_colour * u_colour;
}
)";

// Geometries and textures whose owners are gone are freed every this many frames.
constexpr std::uint64_t kSweepFrames = 120;

// Records the layout into the bound vertex array, reading from the bound GL_ARRAY_BUFFER, so both
// have to be bound before the call. The position sits at offset 0 in both vertex structs. Without
// colours, slot 2 stays disabled and the shader reads the constant set by glVertexAttrib4f().
void bindVertexLayout(GLsizei stride, std::size_t uvOffset, bool colours) {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(uvOffset));
    if (colours) {
        glEnableVertexAttribArray(2);
        // GL_TRUE scales each byte from 0..255 to 0..1; on a little-endian machine 0xAABBGGRR lies
        // in memory as red, green, blue, alpha, the order the shader expects.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(BatchVertex, colourAbgr)));
    }
}

}

LoadResult<std::unique_ptr<SceneRendererGl>> SceneRendererGl::create(int samples) {
    using Result = LoadResult<std::unique_ptr<SceneRendererGl>>;
    std::unique_ptr<SceneRendererGl> renderer(new SceneRendererGl());
    if (auto e = renderer->buildPrograms(); !e.empty()) return Result::failure(e);
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    renderer->m_samples = std::clamp(samples, 0, int(most));

    // These two bindings are put back below. The index buffer binding needs no saving, as it
    // belongs to the vertex array and goes with it.
    GLint vao = 0, buffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    glGenVertexArrays(1, &renderer->m_batchVao);
    glGenBuffers(1, &renderer->m_batchVertices);
    glGenBuffers(1, &renderer->m_batchIndices);
    glBindVertexArray(renderer->m_batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, renderer->m_batchVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, renderer->m_batchIndices);
    bindVertexLayout(sizeof(BatchVertex), offsetof(BatchVertex, uv), true);
    glBindVertexArray(GLuint(vao));
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(buffer));
    return Result::success(std::move(renderer));
}

std::string SceneRendererGl::buildPrograms() {
    // The order has to match the indices kTextured, kAlphaCut and kPlain that drawFrame() uses.
    const char* fragments[kShaderCount] = {kTexturedFragmentShader, kAlphaCutFragmentShader, kPlainFragmentShader};
    for (std::size_t i = 0; i < kShaderCount; ++i) {
        auto built = gl::buildProgram(kVertexShader, fragments[i], "3D scene");
        if (auto* error = std::get_if<std::string>(&built)) return *error;
        Program& program = m_programs[i];
        program.id = std::get<GLuint>(built);
        program.uMvp = glGetUniformLocation(program.id, "u_mvp");
        program.uColour = glGetUniformLocation(program.id, "u_colour");
        program.uTexture = glGetUniformLocation(program.id, "u_texture");
        program.uAlphaCut = glGetUniformLocation(program.id, "u_alphaCut");
    }
    return {};
}

SceneRendererGl::~SceneRendererGl() {
    // This leaves the programs and batch buffers alone, so that rendering can go on after it; they
    // are freed below.
    releaseGpuMemory();
    for (const Program& program : m_programs) glDeleteProgram(program.id);
    glDeleteVertexArrays(1, &m_batchVao);
    glDeleteBuffers(1, &m_batchVertices);
    glDeleteBuffers(1, &m_batchIndices);
    releaseSampledTarget();
}

void SceneRendererGl::releaseSampledTarget() {
    glDeleteFramebuffers(1, &m_sampledFramebuffer);
    glDeleteRenderbuffers(1, &m_sampledColour);
    glDeleteRenderbuffers(1, &m_sampledDepth);
    m_sampledFramebuffer = m_sampledColour = m_sampledDepth = 0;
    m_sampledWidth = m_sampledHeight = 0;
}

// Binds the multisampled framebuffer and returns true, or returns false when the scene is to be
// drawn without one. The caller's target must still be bound for drawing on entry, because its
// alpha size is queried there. The storage is kept between frames and made anew when the size
// changes.
bool SceneRendererGl::bindSampledTarget(unsigned target, int width, int height) {
    if (m_samples == 0 || width <= 0 || height <= 0) return false;
    if (m_sampledFramebuffer && width == m_sampledWidth && height == m_sampledHeight) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_sampledFramebuffer);
        return true;
    }
    releaseSampledTarget();
    // The resolve needs the target's format: a window without alpha gets a scene without.
    GLint alphaBits = 8;
    // The default framebuffer, target 0, is queried through GL_BACK; a framebuffer object has
    // GL_COLOR_ATTACHMENT0 instead.
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, target ? GL_COLOR_ATTACHMENT0 : GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    glGenFramebuffers(1, &m_sampledFramebuffer);
    glGenRenderbuffers(1, &m_sampledColour);
    glGenRenderbuffers(1, &m_sampledDepth);
    GLint renderbuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_sampledColour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_sampledDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
    glBindFramebuffer(GL_FRAMEBUFFER, m_sampledFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_sampledColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_sampledDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        displayLog("SceneRendererGl", std::to_string(m_samples) + "x multisampled scene refused, drawing without");
        releaseSampledTarget();
        m_samples = 0;
        return false;
    }
    m_sampledWidth = width;
    m_sampledHeight = height;
    return true;
}

void SceneRendererGl::releaseGpuMemory() {
    for (auto& [key, g] : m_geometries) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vertices);
        glDeleteBuffers(1, &g.indices);
    }
    for (auto& [key, t] : m_textures) glDeleteTextures(1, &t.id);
    m_geometries.clear();
    m_textures.clear();
    if (m_white) glDeleteTextures(1, &m_white);
    m_white = 0;
}

void SceneRendererGl::sweep() {
    for (auto it = m_geometries.begin(); it != m_geometries.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vertices);
        glDeleteBuffers(1, &it->second.indices);
        it = m_geometries.erase(it);
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = m_textures.erase(it);
    }
}

const SceneRendererGl::GpuGeometry& SceneRendererGl::geometry(const std::shared_ptr<const Geometry>& g) {
    // A new address gets an empty entry, whose vao of 0 marks it as not yet made. An entry with an
    // expired owner keeps its GL names and has its data replaced below.
    auto& gpu = m_geometries[g.get()];
    if (gpu.vao && !gpu.owner.expired()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
    }
    gpu.owner = g;  // an address reused by a new geometry gets uploaded again
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
    };
    std::vector<Vertex> vertices(g->positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {g->positions[i], g->uvs.empty() ? glm::vec2(0.0f) : g->uvs[i]};
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g->indices.size() * sizeof(std::uint32_t)), g->indices.data(),
                 GL_STATIC_DRAW);
    bindVertexLayout(sizeof(Vertex), offsetof(Vertex, uv), false);
    return gpu;
}

// Returns a texture name that need not be bound: a cached one comes back at once, so drawFrame()
// binds the result itself. Null gives a white pixel, which leaves the colours it is multiplied
// with unchanged.
unsigned SceneRendererGl::texture(const std::shared_ptr<const Texture>& t) {
    if (!t) {
        if (!m_white) {
            const std::uint8_t white[4] = {255, 255, 255, 255};
            glGenTextures(1, &m_white);
            glBindTexture(GL_TEXTURE_2D, m_white);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
            // For alpha-cut draws without a picture (plain ones skip the fetch). Sampled as the
            // repeating pictures are (one pixel reads the same either way), so they share their
            // shader build: the software rasteriser compiles one per sampler state.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
        return m_white;
    }
    auto& gpu = m_textures[t.get()];
    if (gpu.id && !gpu.owner.expired()) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    gpu.owner = t;
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Rows of four-byte pixels have no padding at alignment 4; with 8, a 3-pixel row of 12 bytes
    // would be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
    // A picture that does not repeat (the sky's cross) gets no mipmaps: smaller levels would
    // mix neighbouring cells along the box's edges.
    if (t->repeats()) {
        // Level 0 is the full picture uploaded above, so the smaller ones start at 1. The
        // mipmapping filter set below needs a complete chain.
        int level = 0;
        for (const MipLevel& smaller : mipmapChain(t->pixels().data(), t->width(), t->height())) {
            glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, smaller.width, smaller.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         smaller.pixels.data());
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t->repeats() ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = t->repeats() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gpu.id;
}

void SceneRendererGl::uploadBatches(const RenderFrame& frame) {
    // Binding the vertex array also brings back m_batchIndices as the index buffer, which is why
    // the index upload below needs no bind of its own.
    glBindVertexArray(m_batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_batchVertices);
    // Fresh storage each frame, so the driver never waits for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.batchVertices.size() * sizeof(BatchVertex)),
                 frame.batchVertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(frame.batchIndices.size() * sizeof(std::uint32_t)),
                 frame.batchIndices.data(), GL_STREAM_DRAW);
}

void SceneRendererGl::render(const RenderFrame& frame) {
    const gl::GlStateGuard saved;  // puts back what this frame changes
    if (++m_frames % kSweepFrames == 0) sweep();

    GLint target = 0, read = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    const glm::ivec4& v = frame.viewport;
    if (!bindSampledTarget(unsigned(target), v.z, v.w)) {
        drawFrame(frame, v);
        return;
    }
    // The sampled framebuffer is as large as the viewport, so drawing starts at 0, 0 and the blit
    // adds the offset: for a viewport of 100, 50, 640, 960 its destination corners are 100, 50 and
    // 740, 1010.
    drawFrame(frame, {0, 0, v.z, v.w});
    // The resolve: each pixel becomes the mean of its samples, as a multisampled window's
    // swap would make it.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
    // Clears errors left by earlier calls, which would otherwise be taken for a failed blit. The
    // limit of 8 keeps the loop finite if errors keep coming.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {}
    glBlitFramebuffer(0, 0, v.z, v.w, v.x, v.y, v.x + v.z, v.y + v.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    const bool resolved = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    if (!resolved) {
        // A target whose format cannot take the resolve: this frame and the next go straight in.
        displayLog("SceneRendererGl", "the multisampled scene cannot be resolved here, drawing without");
        releaseSampledTarget();
        // Zero makes bindSampledTarget() return false from now on. The target is bound for drawing
        // again at this point, so the repeat below lands in it.
        m_samples = 0;
        drawFrame(frame, v);
    }
}

void SceneRendererGl::drawFrame(const RenderFrame& frame, const glm::ivec4& viewport) {
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    // Clears and blits both obey the scissor test, so a rectangle left on by other code would cut
    // the scene. The clear ignores the viewport and covers the whole framebuffer.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(float((frame.clearColour >> 16) & 0xFF) / 255.0f, float((frame.clearColour >> 8) & 0xFF) / 255.0f,
                 float(frame.clearColour & 0xFF) / 255.0f, 1.0f);
    // The depth clear has no effect while depth writes are off, so the mask is opened first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    // The view mirrors x (see Camera), which turns counter-clockwise faces clockwise on screen.
    glFrontFace(frame.mirrored ? GL_CW : GL_CCW);
    // Alpha has its own factors so that an opaque picture stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    if (!frame.batchIndices.empty()) uploadBatches(frame);

    const Program* current = nullptr;
    for (const DrawCommand& draw : frame.draws) {
        if (draw.indexCount == 0) continue;
        // The cut is tested first: a draw with a cut but no texture uses the alpha-cut shader with
        // the white pixel.
        const Program& program = m_programs[draw.alphaCut > 0 ? kAlphaCut : draw.texture ? kTextured : kPlain];
        if (&program != current) {
            current = &program;
            glUseProgram(program.id);
            if (program.uTexture >= 0) glUniform1i(program.uTexture, 0);
        }
        gl::GlStateGuard::set(GL_BLEND, draw.blend);
        gl::GlStateGuard::set(GL_DEPTH_TEST, draw.depthTest);
        gl::GlStateGuard::set(GL_CULL_FACE, draw.cullBack);
        glDepthMask(draw.depthWrite ? GL_TRUE : GL_FALSE);
        if (program.uTexture >= 0) glBindTexture(GL_TEXTURE_2D, texture(draw.texture));
        if (program.uAlphaCut >= 0) glUniform1f(program.uAlphaCut, draw.alphaCut);
        if (draw.kind == DrawCommand::Kind::Batch) {
            glBindVertexArray(m_batchVao);
            glUniformMatrix4fv(program.uMvp, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
            glUniform4f(program.uColour, 1, 1, 1, 1);
        } else {
            glBindVertexArray(geometry(draw.geometry).vao);
            glm::mat4 mvp = frame.viewProjection * draw.model;
            glUniformMatrix4fv(program.uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
            glUniform4fv(program.uColour, 1, glm::value_ptr(draw.colour));
            glVertexAttrib4f(2, 1, 1, 1, 1);  // no per-vertex colour: the uniform carries it
        }
        // The last argument is a byte offset into the bound index buffer: a firstIndex of 300
        // starts at byte 1200.
        glDrawElements(GL_TRIANGLES, GLsizei(draw.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::size_t(draw.firstIndex) * sizeof(std::uint32_t)));
        ++m_drawCalls;
    }
}

}
