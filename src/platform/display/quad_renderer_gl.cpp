/*
 * Draws a RenderList with two shader programs, one textured and one plain, over a shared vertex
 * array. Each draw first deletes the textures released since the last one, then sends all vertices
 * at once, grows the index buffer if needed and issues one indexed call per batch. Textures are
 * uploaded on the way, when bindTexture() finds that a root's copy is not current for this
 * renderer. The shared m_released queue ties the parts together: roots push names into it, and
 * draw() empties it while the context is current.
 */
#include "platform/display/quad_renderer_gl.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/display/painter.hpp"
#include "platform/display/texture_root.hpp"
#include "platform/gl/gl_program.hpp"
#include "platform/gl/gl_state_guard.hpp"
#include "platform/runtime/mipmap_chain.hpp"

namespace platform {
namespace {

// Stage y grows downwards and clip space y upwards, hence the minus sign: on a 200 by 100 stage
// the point (50, 25) lands at (-0.5, 0.5).
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uStageSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 clip = aPosition / uStageSize * 2.0 - 1.0;
    gl_Position = vec4(clip.x, -clip.y, 0.0, 1.0);
}
)";

// Texels and vertex colours are both premultiplied, so their plain product is premultiplied too
// and suits the blend functions set in draw().
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Plain colour quads (the dimming around a hint, panels) skip the texture fetch: the software
// rasteriser pays for one in every pixel, and these quads can cover the screen.
constexpr const char* kPlainFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

}

// Defined here so that the header needs no GL types. The index buffer only grows, and indexQuads
// must match what was last uploaded to it.
struct QuadRendererGl::Gl {
    GLuint program = 0;
    GLint stageSizeLocation = -1;
    GLuint plainProgram = 0;
    GLint plainStageSizeLocation = -1;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    std::size_t indexQuads = 0;  // quads the index buffer covers
};

std::variant<std::unique_ptr<QuadRendererGl>, std::string> QuadRendererGl::create() {
    auto program = gl::buildProgram(kVertexShader, kFragmentShader, "2D");
    if (auto* error = std::get_if<std::string>(&program)) return *error;
    auto plain = gl::buildProgram(kVertexShader, kPlainFragmentShader, "2D");
    if (auto* error = std::get_if<std::string>(&plain)) {
        // Nothing owns the first program yet, so it has to be deleted by hand on this way out.
        glDeleteProgram(std::get<GLuint>(program));
        return *error;
    }
    auto gl = std::make_unique<Gl>();
    gl->program = std::get<GLuint>(program);
    gl->stageSizeLocation = glGetUniformLocation(gl->program, "uStageSize");
    gl->plainProgram = std::get<GLuint>(plain);
    gl->plainStageSizeLocation = glGetUniformLocation(gl->plainProgram, "uStageSize");

    // Creation changes these two bindings, so they are saved here and put back at the end for
    // whatever else uses the context.
    GLint savedArray = 0, savedBuffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &savedArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &savedBuffer);
    glGenVertexArrays(1, &gl->vertexArray);
    glGenBuffers(1, &gl->vertexBuffer);
    glGenBuffers(1, &gl->indexBuffer);
    glBindVertexArray(gl->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl->vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->indexBuffer);  // part of the vertex array's state
    auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised, so bytes 0 to 255 reach the shader as 0.0 to 1.0, in the memory order r, g, b, a
    // that the painter packs.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, rgba)));

    glBindVertexArray(static_cast<GLuint>(savedArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(savedBuffer));
    return std::make_unique<QuadRendererGl>(std::move(gl));
}

QuadRendererGl::QuadRendererGl(std::unique_ptr<Gl> gl)
    : m_gl(std::move(gl)), m_released(std::make_shared<std::vector<std::uint32_t>>()) {}

QuadRendererGl::~QuadRendererGl() {
    // Roots that outlive the renderer must not call back into it.
    m_released.reset();
    // Names still waiting in the queue are in m_owned as well, since only deleteReleased() takes
    // them out, so this loop covers both.
    for (std::uint32_t name : m_owned) glDeleteTextures(1, &name);
    glDeleteBuffers(1, &m_gl->vertexBuffer);
    glDeleteBuffers(1, &m_gl->indexBuffer);
    glDeleteVertexArrays(1, &m_gl->vertexArray);
    glDeleteProgram(m_gl->program);
    glDeleteProgram(m_gl->plainProgram);
}

// A released root only queues its name; the GL call waits until here, where draw() runs with the
// context current.
void QuadRendererGl::deleteReleased() {
    for (std::uint32_t name : *m_released) {
        glDeleteTextures(1, &name);
        std::erase(m_owned, name);
    }
    m_released->clear();
}

void QuadRendererGl::upload(const TextureRoot& root) {
    auto& gpu = root.gpu();
    gpu.adopt(m_released);
    // A root that already has a name keeps it, and the new pixels replace the old ones in the same
    // texture.
    if (gpu.name == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        gpu.name = name;
        m_owned.push_back(name);
        // The callback holds the queue weakly, so a root released after the renderer is gone finds
        // no queue and does nothing.
        std::weak_ptr<std::vector<std::uint32_t>> queue = m_released;
        gpu.release = [queue](std::uint32_t released) {
            if (auto q = queue.lock()) q->push_back(released);
        };
    }
    // Premultiplied, with the smaller levels made on the CPU: made ahead with the decode where
    // the picture was decoded off the loop, else here.
    const Bitmap& bitmap = root.bitmap();
    // Prepared pixels are taken for version 1 only. For a later version, or when their size
    // differs from the bitmap's, they are computed from the current bitmap instead.
    std::shared_ptr<UploadPixels> pixels = root.version() == 1 ? root.takePreparedUpload() : nullptr;
    if (!pixels || pixels->base.size() != bitmap.pixels.size()) {
        pixels = std::make_shared<UploadPixels>(premultipliedUpload(bitmap, root.mipmaps()));
    }
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels->base.data());
    if (root.mipmaps()) {
        // Level 0 is the full picture uploaded above, so the first smaller one goes to level 1.
        int level = 0;
        for (const MipLevel& smaller : pixels->levels) {
            glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA, smaller.width, smaller.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         smaller.pixels.data());
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.version = root.version();
    ++m_uploads;
}

void QuadRendererGl::bindTexture(const TextureRoot& root, int smoothing) {
    if (!root.gpu().isCurrentFor(m_released, root.version())) upload(root);
    glBindTexture(GL_TEXTURE_2D, root.gpu().name);
    // Filters belong to the texture object, and two batches may draw the same texture with
    // different smoothing, so they are set on every bind.
    auto mode = static_cast<TextureSmoothing>(smoothing);
    GLint mag = mode == TextureSmoothing::None ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    // A mipmap filter on a texture without its smaller levels makes it incomplete, and it would
    // sample as black; trilinear therefore falls back to linear when the root has no mipmaps.
    if (mode == TextureSmoothing::Trilinear && root.mipmaps()) min = GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
}

void QuadRendererGl::draw(const RenderList& list, int pixelWidth, int pixelHeight) {
    // Done before the early return, so released textures are freed even when the frame has nothing
    // to draw.
    deleteReleased();
    if (list.batches.empty() || pixelWidth <= 0 || pixelHeight <= 0) return;
    const gl::GlStateGuard saved;  // puts back what this draw changes

    std::size_t quads = list.vertices.size() / 4;
    // At least 1, because the vertex shader divides by the stage size.
    const float stageWidth = std::max(1.0f, list.stageWidth), stageHeight = std::max(1.0f, list.stageHeight);
    // Uniforms are stored per program, so both need the size. The textured program is bound last
    // and is the one that current starts from.
    glUseProgram(m_gl->plainProgram);
    glUniform2f(m_gl->plainStageSizeLocation, stageWidth, stageHeight);
    glUseProgram(m_gl->program);
    glUniform2f(m_gl->stageSizeLocation, stageWidth, stageHeight);
    GLuint current = m_gl->program;
    glBindVertexArray(m_gl->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_gl->vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(QuadVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    // The indices are the same for every frame, so they are rebuilt only when more quads are
    // needed. Capacity at least doubles: from 100 quads, a frame of 120 makes it 200. The vertex
    // array must be bound by now, since it decides which element buffer is filled.
    if (quads > m_gl->indexQuads) {
        std::size_t capacity = std::max<std::size_t>(quads, m_gl->indexQuads * 2);
        std::vector<GLuint> indices(capacity * 6);
        for (std::size_t q = 0; q < capacity; ++q) {
            auto v = static_cast<GLuint>(q * 4);
            // Two triangles sharing the diagonal from top-right to bottom-left: quad 1 starts at
            // vertex 4 and gives 4, 5, 6 and 5, 7, 6.
            GLuint quad[6] = {v, v + 1, v + 2, v + 1, v + 3, v + 2};
            std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
        m_gl->indexQuads = capacity;
    }

    glViewport(0, 0, pixelWidth, pixelHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glActiveTexture(GL_TEXTURE0);
    float sx = static_cast<float>(pixelWidth) / std::max(1.0f, list.stageWidth);
    float sy = static_cast<float>(pixelHeight) / std::max(1.0f, list.stageHeight);
    for (const auto& batch : list.batches) {
        // The source factor is one in both modes because the colour already carries its alpha. Add
        // leaves what is underneath at full strength, while Normal fades it by the source alpha.
        if (batch.blend == BlendMode::Add) glBlendFunc(GL_ONE, GL_ONE);
        else glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (batch.clipped) {
            // Scissor boxes count from the bottom left in whole pixels.
            auto left = static_cast<GLint>(std::floor(batch.clip.x * sx));
            // Edges round outwards so that partly covered pixels are kept: at scale 1, a clip from
            // 10.4 to 20.2 becomes 10 to 21.
            auto right = static_cast<GLint>(std::ceil(batch.clip.right() * sx));
            auto top = static_cast<GLint>(std::floor(batch.clip.y * sy));
            auto bottom = static_cast<GLint>(std::ceil(batch.clip.bottom() * sy));
            glEnable(GL_SCISSOR_TEST);
            // In a viewport 100 pixels high, top 10 and bottom 30 give y 70 and height 20. The
            // sizes are held at zero or more because glScissor rejects negative ones.
            glScissor(left, pixelHeight - bottom, std::max(0, right - left), std::max(0, bottom - top));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // A texture with an empty bitmap is drawn as plain colour and never reaches upload().
        const bool plain = !batch.texture || batch.texture->bitmap().isEmpty();
        if (GLuint wanted = plain ? m_gl->plainProgram : m_gl->program; wanted != current) {
            glUseProgram(wanted);
            current = wanted;
        }
        if (!plain) bindTexture(*batch.texture, static_cast<int>(batch.smoothing));
        // The offset is in bytes: a batch starting at quad 3 begins at 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.numQuads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstQuad) * 6 * sizeof(GLuint)));
        ++m_drawCalls;
    }
}

}
