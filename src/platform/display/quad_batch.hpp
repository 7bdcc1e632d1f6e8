#pragma once
#include <memory>
#include <vector>

#include "platform/display/quad.hpp"

namespace platform {

class Image;

// Many quads drawn as one object: the sliced pictures fill one, cleared and refilled on every
// redraw. Each quad is copied in with its own transform and alpha (as if it were a child of
// the batch), so the objects it was made from can be reused at once. Quads of one texture
// make one draw call.
class QuadBatch : public DisplayObject {
public:
    void reset();
    void addQuad(const Quad& quad);
    void addImage(const Image& image);
    std::size_t numQuads() const { return m_quads.size(); }

    void render(Painter& painter, const Matrix& toStage, float alpha) override;

protected:
    Rectangle localBounds() const override;

private:
    struct Entry {
        LocalQuad quad;  // in the batch's space
        std::shared_ptr<TextureRoot> texture;
        TextureSmoothing smoothing;
    };
    void add(const Quad& quad, std::shared_ptr<TextureRoot> texture, TextureSmoothing smoothing);

    std::vector<Entry> m_quads;
};

}
