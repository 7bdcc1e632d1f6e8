#pragma once
#include <memory>
#include <string>
#include <variant>

#include "platform/display/texture.hpp"

namespace lib {

// One texture cut into nine pieces along a grid (in points of the untrimmed picture: x and y
// the left and top borders, width and height the centre): corners keep their size, edges
// stretch one way, the centre both. Cut once by a theme and shared by every sliced image and
// skin that shows it; each piece reports its cell's untrimmed size.
class Scale9Textures final {
public:
    // The grid must have a positive width and height, else the reason.
    static std::variant<std::shared_ptr<Scale9Textures>, std::string> create(
        std::shared_ptr<const platform::Texture> texture, platform::Rectangle scale9Grid);

    const std::shared_ptr<const platform::Texture>& texture() const { return m_texture; }
    const platform::Rectangle& scale9Grid() const { return m_grid; }
    using Piece = std::shared_ptr<const platform::Texture>;
    const Piece& topLeft() const { return m_pieces[0]; }
    const Piece& topCenter() const { return m_pieces[1]; }
    const Piece& topRight() const { return m_pieces[2]; }
    const Piece& middleLeft() const { return m_pieces[3]; }
    const Piece& middleCenter() const { return m_pieces[4]; }
    const Piece& middleRight() const { return m_pieces[5]; }
    const Piece& bottomLeft() const { return m_pieces[6]; }
    const Piece& bottomCenter() const { return m_pieces[7]; }
    const Piece& bottomRight() const { return m_pieces[8]; }
    // Row by row, left to right.
    const Piece& piece(int row, int column) const { return m_pieces[static_cast<std::size_t>(row * 3 + column)]; }

    Scale9Textures(std::shared_ptr<const platform::Texture> texture, platform::Rectangle grid);

private:
    std::shared_ptr<const platform::Texture> m_texture;
    platform::Rectangle m_grid;
    Piece m_pieces[9];
};

// The frame of a texture, or (0, 0, width, height) when it has none.
platform::Rectangle frameOf(const platform::Texture& texture);

}
