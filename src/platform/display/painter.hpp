#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/display/geometry.hpp"

namespace platform {

class TextureRoot;

enum class BlendMode : std::uint8_t { Normal, Add };
enum class TextureSmoothing : std::uint8_t { None, Bilinear, Trilinear };

// One corner of a quad in stage coordinates. `rgba` is the colour times alpha (premultiplied)
// as bytes r, g, b, a in memory order.
struct QuadVertex {
    float x, y, u, v;
    std::uint32_t rgba;
};

// Consecutive quads that share texture, smoothing, blending and clip: one draw call.
struct DrawBatch {
    const TextureRoot* texture = nullptr;  // null: untextured colour
    TextureSmoothing smoothing = TextureSmoothing::Bilinear;
    BlendMode blend = BlendMode::Normal;
    bool clipped = false;
    Rectangle clip;  // stage coordinates, when clipped
    std::uint32_t firstQuad = 0;
    std::uint32_t numQuads = 0;
};

// What one frame of the 2D layer asks a backend to draw, in order.
struct RenderList {
    float stageWidth = 0;
    float stageHeight = 0;
    std::vector<QuadVertex> vertices;  // 4 per quad: top-left, top-right, bottom-left, bottom-right
    std::vector<DrawBatch> batches;
};

// Collects the quads of one frame while the display tree is walked, merging each quad into
// the previous batch when nothing about the drawing state changes. Clips nest: a pushed clip
// is cut by the one around it.
class Painter {
public:
    void begin(float stageWidth, float stageHeight);
    const RenderList& list() const { return m_list; }

    // False when the clip left nothing to draw (callers still pop it).
    bool pushClip(const Rectangle& stageRect);
    void popClip();

    void addQuad(const std::array<QuadVertex, 4>& corners, const TextureRoot* texture,
                 TextureSmoothing smoothing = TextureSmoothing::Bilinear, BlendMode blend = BlendMode::Normal);

    static std::uint32_t premultiplied(std::uint32_t rgb, float alpha);

private:
    RenderList m_list;
    std::vector<Rectangle> m_clips;
};

}
