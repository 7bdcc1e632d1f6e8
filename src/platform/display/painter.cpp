/*
 * Gathers the quads of a frame into one flat vertex array and a list of batches that index into
 * it. begin() has to come first, because it empties the vertices, batches and clip stack left from
 * the frame before. A quad takes the clip that is on top of the stack when it is added, so pushing
 * and popping affect later quads only.
 */
#include "platform/display/painter.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

void Painter::begin(float stageWidth, float stageHeight) {
    m_list.stageWidth = stageWidth;
    m_list.stageHeight = stageHeight;
    m_list.vertices.clear();
    m_list.batches.clear();
    m_clips.clear();
}

bool Painter::pushClip(const Rectangle& stageRect) {
    Rectangle clip = stageRect;
    // Each entry is already cut by those below it, so the top one alone is the effective clip.
    if (!m_clips.empty()) clip = m_clips.back().intersection(clip);
    m_clips.push_back(clip);
    return !clip.isEmpty();
}

void Painter::popClip() {
    if (!m_clips.empty()) m_clips.pop_back();
}

void Painter::addQuad(const std::array<QuadVertex, 4>& corners, const TextureRoot* texture, TextureSmoothing smoothing,
                      BlendMode blend) {
    bool clipped = !m_clips.empty();
    Rectangle clip = clipped ? m_clips.back() : Rectangle{};
    // One fixed value lets untextured quads that asked for different smoothing share a batch.
    if (texture == nullptr) smoothing = TextureSmoothing::Bilinear;  // irrelevant without a texture
    bool merge = false;
    if (!m_list.batches.empty()) {
        const DrawBatch& last = m_list.batches.back();
        merge = last.texture == texture && last.smoothing == smoothing && last.blend == blend &&
                last.clipped == clipped && (!clipped || last.clip == clip);
    }
    if (!merge) {
        DrawBatch batch;
        batch.texture = texture;
        batch.smoothing = smoothing;
        batch.blend = blend;
        batch.clipped = clipped;
        batch.clip = clip;
        // Counted before the corners are appended: with 8 vertices stored, the new batch starts at
        // quad 2.
        batch.firstQuad = static_cast<std::uint32_t>(m_list.vertices.size() / 4);
        m_list.batches.push_back(batch);
    }
    m_list.vertices.insert(m_list.vertices.end(), corners.begin(), corners.end());
    ++m_list.batches.back().numQuads;
}

std::uint32_t Painter::premultiplied(std::uint32_t rgb, float alpha) {
    float a = std::clamp(alpha, 0.0f, 1.0f);
    auto channel = [&](int shift) { return static_cast<std::uint32_t>(std::lround(((rgb >> shift) & 0xFF) * a)); };
    std::uint32_t r = channel(16), g = channel(8), b = channel(0);
    std::uint32_t av = static_cast<std::uint32_t>(std::lround(a * 255));
    // Red goes in the lowest byte, which gives r, g, b, a in memory on a little-endian machine:
    // 0xFF8000 at alpha 0.5 becomes 0x80004080.
    return r | (g << 8) | (b << 16) | (av << 24);
}

}
