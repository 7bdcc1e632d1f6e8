#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::scene {

class Texture;

// An unlit material: texture x colour, with an alpha. The game has no lights, so this is all
// a surface needs. Meshes hold materials by shared pointer, one per material slot; shirts are
// clones of a model's material with another texture.
class Material {
public:
    explicit Material(std::string name, std::shared_ptr<const Texture> texture = {}, std::uint32_t colour = 0xFFFFFF,
                      float alpha = 1.0f);

    std::shared_ptr<Material> clone() const;
    std::shared_ptr<Material> cloneWithTexture(std::shared_ptr<const Texture> texture) const;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // Without a texture the surface is its plain colour.
    const std::shared_ptr<const Texture>& texture() const { return m_texture; }
    void setTexture(std::shared_ptr<const Texture> texture) { m_texture = std::move(texture); }

    std::uint32_t colour() const { return m_colour; }  // 0xRRGGBB
    void setColour(std::uint32_t rgb) { m_colour = rgb & 0xFFFFFF; }
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha);

    // Thin apparel (a headband, a sock) shows both faces.
    bool twoSided() const { return m_twoSided; }
    void setTwoSided(bool twoSided) { m_twoSided = twoSided; }

    // An alpha mask cuts away every pixel whose alpha is below the threshold (cut-out
    // pictures such as a net drawn without blending); none by default.
    const std::optional<float>& alphaMask() const { return m_alphaMask; }
    void setAlphaMask(std::optional<float> threshold) { m_alphaMask = threshold; }

    // Colour and alpha as one 0xAABBGGRR word, the byte order the batches upload.
    std::uint32_t packedColourAbgr() const;

private:
    std::string m_name;
    std::shared_ptr<const Texture> m_texture;
    std::uint32_t m_colour;
    float m_alpha;
    bool m_twoSided = false;
    std::optional<float> m_alphaMask;
};

}
