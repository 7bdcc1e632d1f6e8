/*
 * Cuts a texture into nine pieces along a grid given in untrimmed coordinates, while the regions
 * are taken from the trimmed picture. Outer cells therefore lose the trimmed border from their
 * region and get it back through a frame.
 */
#include "lib/widgets/textures/scale9_textures.hpp"

namespace lib {

platform::Rectangle frameOf(const platform::Texture& t) {
    // A texture without a frame counts as untrimmed, which makes all the trims computed from it
    // zero.
    return t.frame().value_or(platform::Rectangle{0, 0, t.nativeWidth(), t.nativeHeight()});
}

std::variant<std::shared_ptr<Scale9Textures>, std::string> Scale9Textures::create(
    std::shared_ptr<const platform::Texture> texture, platform::Rectangle scale9Grid) {
    if (scale9Grid.width <= 0 || scale9Grid.height <= 0) {
        return std::string("The width and height of the scale9Grid must be greater than zero.");
    }
    if (!texture) return std::string("Scale9Textures: no texture");
    return std::make_shared<Scale9Textures>(std::move(texture), scale9Grid);
}

Scale9Textures::Scale9Textures(std::shared_ptr<const platform::Texture> texture, platform::Rectangle grid)
    : m_texture(std::move(texture)), m_grid(grid) {
    const platform::Texture& t = *m_texture;
    platform::Rectangle f = frameOf(t);
    float trimL = -f.x, trimT = -f.y;
    float trimR = f.width - t.nativeWidth() - trimL, trimB = f.height - t.nativeHeight() - trimT;
    float L = grid.x, C = grid.width, R = f.width - grid.x - grid.width;
    float T = grid.y, M = grid.height, B = f.height - grid.y - grid.height;
    // Stored sizes of the outer cells. A frame 64 wide at x -3 over 60 stored points trims 3 and
    // 1; with borders of 10 and 14 around a centre of 40, the cells are 7, 40 and 13, again 60.
    float Lp = L - trimL, Tp = T - trimT, Rp = R - trimR, Bp = B - trimB;
    bool tl = Lp != L, tt = Tp != T, tr = Rp != R, tb = Bp != B;
    auto cut = [&](platform::Rectangle region, platform::Rectangle frame, bool framed) -> Piece {
        return platform::Texture::subTexture(m_texture, region,
                                             framed ? std::optional<platform::Rectangle>(frame) : std::nullopt);
    };
    m_pieces[0] = cut({0, 0, Lp, Tp}, {f.x, f.y, L, T}, tl || tt);
    m_pieces[1] = cut({Lp, 0, C, Tp}, {0, f.y, C, T}, tt);
    m_pieces[2] = cut({Lp + C, 0, Rp, Tp}, {0, f.y, R, T}, tt || tr);
    m_pieces[3] = cut({0, Tp, Lp, M}, {f.x, 0, L, M}, tl);
    // The centre borders on no outer edge, so trimming cannot shorten it and it needs no frame.
    m_pieces[4] = cut({Lp, Tp, C, M}, {}, false);
    m_pieces[5] = cut({Lp + C, Tp, Rp, M}, {0, 0, R, M}, tr);
    m_pieces[6] = cut({0, Tp + M, Lp, Bp}, {f.x, 0, L, B}, tl || tb);
    m_pieces[7] = cut({Lp, Tp + M, C, Bp}, {0, 0, C, B}, tb);
    m_pieces[8] = cut({Lp + C, Tp + M, Rp, Bp}, {0, 0, R, B}, tb || tr);
}

}
