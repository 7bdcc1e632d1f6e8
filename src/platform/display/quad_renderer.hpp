#pragma once
#include <cstdint>

namespace platform {

struct RenderList;

// The backend interface of the 2D layer: draws a finished RenderList, batch by batch, over
// whatever the frame already holds (the 3D image); it never clears unless told to. The
// stage's points are stretched over a viewport of `pixelWidth` × `pixelHeight`. Textures are
// uploaded when a batch first needs them or their pixels changed (TextureRoot::version).
//   quad_renderer_gl   OpenGL ES 3 (uploads and draws only)
//   quad_renderer_null records what would be drawn, for tests and benchmarks
class QuadRenderer {
public:
    virtual ~QuadRenderer() = default;
    virtual void draw(const RenderList& list, int pixelWidth, int pixelHeight) = 0;
    // Draw calls made since the backend was made (the statistics overlay counts them).
    virtual std::uint64_t drawCallsMade() const { return 0; }
};

}
