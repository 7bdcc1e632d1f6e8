#pragma once
#include <memory>

#include "platform/display/quad.hpp"
#include "platform/display/texture.hpp"

namespace platform {

// A texture shown on a quad, tinted by its colour (0xFFFFFF: unchanged). It starts at the
// texture's (untrimmed) size; a new texture keeps the current size until readjustSize().
// A trimmed texture's pixels are drawn where they sat in the untrimmed picture. Without a
// texture (a region missing from an atlas) it is an empty picture that draws nothing.
class Image : public Quad {
public:
    explicit Image(std::shared_ptr<const Texture> texture);

    const std::shared_ptr<const Texture>& texture() const { return m_texture; }
    void setTexture(std::shared_ptr<const Texture> texture);
    // Null is ignored: the picture keeps what it shows.
    // Back to the texture's own size, scale untouched.
    void readjustSize();

    TextureSmoothing smoothing() const { return m_smoothing; }
    void setSmoothing(TextureSmoothing smoothing) { m_smoothing = smoothing; }

    LocalQuad localQuad() const override;
    void render(Painter& painter, const Matrix& toStage, float alpha) override;

private:
    std::shared_ptr<const Texture> m_texture;
    TextureSmoothing m_smoothing = TextureSmoothing::Bilinear;
};

}
