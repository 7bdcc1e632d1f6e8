#pragma once
#include <cstdint>
#include <memory>

#include "lib/widgets/containers/container.hpp"

namespace platform {
class QuadBatch;
class Texture;
}

namespace lib {

class Image;

// What the nine- and three-slice images share: one batch of quads (one draw call) refilled
// on every change, a hit area of the last drawn whole-point size, a tint, and a display-object
// width and height that resize instead of scaling. The drawing picture that is stamped into
// the batch is made once per image, so a redraw makes no display objects.
class SlicedImage : public Container {
public:
    ~SlicedImage() override;

    void setW(float value) override;
    void setH(float value) override;
    // Code that knows only display objects sizes the image by its width and height.
    void setWidth(float width) override { setW(width); }
    void setHeight(float height) override { setH(height); }

    std::uint32_t color() const { return m_color; }
    void setColor(std::uint32_t rgb);

    const platform::Rectangle& hitArea() const { return m_hitArea; }
    platform::QuadBatch& batch() { return *m_batch; }

    platform::Rectangle bounds(const platform::DisplayObject* targetSpace) const override;
    platform::DisplayObject* hitTest(platform::Point localPoint) override;

protected:
    SlicedImage();
    // The redraw; the subclasses fill the batch through stamp().
    virtual void update() = 0;
    // Starts a redraw: clears the batch, takes the whole-point size; false while suspended.
    bool beginUpdate(float& width, float& height);
    void stamp(const std::shared_ptr<const platform::Texture>& piece, float x, float y, float w, float h);
    // Sets both sides (a side of 0 or less takes the frame's) and redraws once.
    void applySize(float width, float height, const platform::Rectangle& frame);
    bool m_suspended = false;  // while a constructor or setSize sets both sides

private:
    platform::QuadBatch* m_batch;  // a child, owned by the display tree
    std::unique_ptr<Image> m_picture;
    platform::Rectangle m_hitArea;
    std::uint32_t m_color = 0xFFFFFF;
};

}
