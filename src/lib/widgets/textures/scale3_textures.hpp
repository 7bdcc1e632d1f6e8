#pragma once
#include <memory>
#include <string>
#include <variant>

#include "platform/display/texture.hpp"

namespace lib {

// One texture cut into two caps and a stretchable middle along one direction ("horizontal",
// or "vertical"; any other text cuts horizontally). Sizes are in untrimmed points; the third
// cap is the rest of the length. Shared like the nine-slice sets.
class Scale3Textures final {
public:
    static constexpr const char* DIRECTION_HORIZONTAL = "horizontal";
    static constexpr const char* DIRECTION_VERTICAL = "vertical";

    // The second region must be longer than zero, else the reason.
    static std::variant<std::shared_ptr<Scale3Textures>, std::string> create(
        std::shared_ptr<const platform::Texture> texture, float firstRegionSize, float secondRegionSize,
        const std::string& direction = DIRECTION_HORIZONTAL);

    const std::shared_ptr<const platform::Texture>& texture() const { return m_texture; }
    float firstRegionSize() const { return m_first; }
    float secondRegionSize() const { return m_second; }
    bool vertical() const { return m_vertical; }
    const std::string direction() const { return m_vertical ? DIRECTION_VERTICAL : DIRECTION_HORIZONTAL; }
    using Piece = std::shared_ptr<const platform::Texture>;
    const Piece& first() const { return m_pieces[0]; }
    const Piece& second() const { return m_pieces[1]; }
    const Piece& third() const { return m_pieces[2]; }
    const Piece& piece(int i) const { return m_pieces[static_cast<std::size_t>(i)]; }
    // The first piece's height (list rows sized by a three-slice skin use it).
    float height() const { return m_pieces[0]->height(); }

    Scale3Textures(std::shared_ptr<const platform::Texture> texture, float first, float second, bool vertical);

private:
    std::shared_ptr<const platform::Texture> m_texture;
    float m_first;
    float m_second;
    bool m_vertical;
    Piece m_pieces[3];
};

}
