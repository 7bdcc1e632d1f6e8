/*
 * Keeps a material's colour within 24 bits and its alpha between 0 and 1, and makes copies that
 * share the texture but can be changed on their own.
 */
#include "platform/scene/material.hpp"

#include <algorithm>
#include <cmath>

namespace platform::scene {

Material::Material(std::string name, std::shared_ptr<const Texture> texture, std::uint32_t colour, float alpha)
    : m_name(std::move(name)), m_texture(std::move(texture)), m_colour(colour & 0xFFFFFF), m_alpha(1.0f) {
    setAlpha(alpha);
}

std::shared_ptr<Material> Material::clone() const { return std::make_shared<Material>(*this); }

std::shared_ptr<Material> Material::cloneWithTexture(std::shared_ptr<const Texture> texture) const {
    auto copy = clone();
    copy->m_texture = std::move(texture);
    return copy;
}

void Material::setAlpha(float alpha) {
    // NaN would poison every pixel of the batch; treat it as opaque.
    m_alpha = std::isnan(alpha) ? 1.0f : std::clamp(alpha, 0.0f, 1.0f);
}

// Red moves to the low byte. Colour 0xFF8000 with alpha 0.5 gives a = 128 and so 0x800080FF.
std::uint32_t Material::packedColourAbgr() const {
    auto a = std::uint32_t(std::lround(m_alpha * 255.0f));
    std::uint32_t r = (m_colour >> 16) & 0xFF, g = (m_colour >> 8) & 0xFF, b = m_colour & 0xFF;
    return a << 24 | b << 16 | g << 8 | r;
}

}
