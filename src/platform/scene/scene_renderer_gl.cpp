#include "platform/scene/scene_renderer_gl.hpp"

#include <cstddef>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/gl/gl_program.hpp"
#include "platform/gl/gl_state_guard.hpp"
#include "platform/runtime/mipmap_chain.hpp"
#include "platform/scene/geometry.hpp"
#include "platform/scene/texture.hpp"

namespace platform::scene {

namespace {

static_assert(sizeof(GLuint) == sizeof(unsigned) && sizeof(GLint) == sizeof(int), "GL names are kept as plain integers");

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

constexpr const char* kFragmentShader = R"(#version 300 es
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

// Geometries and textures whose owners are gone are freed every this many frames.
constexpr std::uint64_t kSweepFrames = 120;

void bindVertexLayout(GLsizei stride, std::size_t uvOffset, bool colours) {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(uvOffset));
    if (colours) {
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(BatchVertex, colourAbgr)));
    }
}

}  // namespace

LoadResult<std::unique_ptr<SceneRendererGl>> SceneRendererGl::create() {
    using Result = LoadResult<std::unique_ptr<SceneRendererGl>>;
    std::unique_ptr<SceneRendererGl> renderer(new SceneRendererGl());
    if (auto e = renderer->buildProgram(); !e.empty()) return Result::failure(e);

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

std::string SceneRendererGl::buildProgram() {
    auto program = gl::buildProgram(kVertexShader, kFragmentShader, "3D scene");
    if (auto* error = std::get_if<std::string>(&program)) return *error;
    m_program = std::get<GLuint>(program);
    m_uMvp = glGetUniformLocation(m_program, "u_mvp");
    m_uColour = glGetUniformLocation(m_program, "u_colour");
    m_uTexture = glGetUniformLocation(m_program, "u_texture");
    m_uAlphaCut = glGetUniformLocation(m_program, "u_alphaCut");
    return {};
}

SceneRendererGl::~SceneRendererGl() {
    releaseGpuMemory();
    glDeleteProgram(m_program);
    glDeleteVertexArrays(1, &m_batchVao);
    glDeleteBuffers(1, &m_batchVertices);
    glDeleteBuffers(1, &m_batchIndices);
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

unsigned SceneRendererGl::texture(const std::shared_ptr<const Texture>& t) {
    if (!t) {
        if (!m_white) {
            const std::uint8_t white[4] = {255, 255, 255, 255};
            glGenTextures(1, &m_white);
            glBindTexture(GL_TEXTURE_2D, m_white);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
            // Sampled as the repeating pictures are (one pixel reads the same either way), so
            // plain-colour draws share their shader build with the textured ones: the software
            // rasteriser compiles one per sampler state, which the first menu frame waits for.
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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
    // A picture that does not repeat (the sky's cross) gets no mipmaps: smaller levels would
    // mix neighbouring cells along the box's edges.
    if (t->repeats()) {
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

    glViewport(frame.viewport.x, frame.viewport.y, frame.viewport.z, frame.viewport.w);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(float((frame.clearColour >> 16) & 0xFF) / 255.0f, float((frame.clearColour >> 8) & 0xFF) / 255.0f,
                 float(frame.clearColour & 0xFF) / 255.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    // The view mirrors x (see Camera), which turns counter-clockwise faces clockwise on screen.
    glFrontFace(frame.mirrored ? GL_CW : GL_CCW);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_program);
    glUniform1i(m_uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    if (!frame.batchIndices.empty()) uploadBatches(frame);

    for (const DrawCommand& draw : frame.draws) {
        if (draw.indexCount == 0) continue;
        gl::GlStateGuard::set(GL_BLEND, draw.blend);
        gl::GlStateGuard::set(GL_DEPTH_TEST, draw.depthTest);
        gl::GlStateGuard::set(GL_CULL_FACE, draw.cullBack);
        glDepthMask(draw.depthWrite ? GL_TRUE : GL_FALSE);
        glBindTexture(GL_TEXTURE_2D, texture(draw.texture));
        glUniform1f(m_uAlphaCut, draw.alphaCut);
        if (draw.kind == DrawCommand::Kind::Batch) {
            glBindVertexArray(m_batchVao);
            glUniformMatrix4fv(m_uMvp, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
            glUniform4f(m_uColour, 1, 1, 1, 1);
        } else {
            glBindVertexArray(geometry(draw.geometry).vao);
            glm::mat4 mvp = frame.viewProjection * draw.model;
            glUniformMatrix4fv(m_uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
            glUniform4fv(m_uColour, 1, glm::value_ptr(draw.colour));
            glVertexAttrib4f(2, 1, 1, 1, 1);  // no per-vertex colour: the uniform carries it
        }
        glDrawElements(GL_TRIANGLES, GLsizei(draw.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::size_t(draw.firstIndex) * sizeof(std::uint32_t)));
        ++m_drawCalls;
    }
}

}  // namespace platform::scene
