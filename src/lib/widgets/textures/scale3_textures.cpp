/*
 * Cuts a texture into two caps and a middle along one axis, allowing for transparent borders
 * trimmed off the stored picture. create() checks the input and the constructor does the cutting,
 * so the constructor relies on a texture being there.
 */
#include "lib/widgets/textures/scale3_textures.hpp"

#include "lib/widgets/textures/scale9_textures.hpp"

namespace lib {

std::variant<std::shared_ptr<Scale3Textures>, std::string> Scale3Textures::create(
    std::shared_ptr<const platform::Texture> texture, float firstRegionSize, float secondRegionSize,
    const std::string& direction) {
    if (secondRegionSize <= 0) return std::string("The size of the second region must be greater than zero.");
    if (!texture) return std::string("Scale3Textures: no texture");
    return std::make_shared<Scale3Textures>(std::move(texture), firstRegionSize, secondRegionSize,
                                            direction == DIRECTION_VERTICAL);
}

Scale3Textures::Scale3Textures(std::shared_ptr<const platform::Texture> texture, float F, float S, bool vertical)
    : m_texture(std::move(texture)), m_first(F), m_second(S), m_vertical(vertical) {
    const platform::Texture& t = *m_texture;
    platform::Rectangle f = frameOf(t);
    float tw = t.nativeWidth(), th = t.nativeHeight();
    // The frame's offset is the negated trim: with f.x -4, a frame 100 wide and 90 stored, 4 are
    // missing on the left and 6 on the right.
    float trimL = -f.x, trimT = -f.y;
    float trimR = f.width - tw - trimL, trimB = f.height - th - trimT;
    auto cut = [&](platform::Rectangle region, platform::Rectangle frame, bool framed) -> Piece {
        return platform::Texture::subTexture(m_texture, region,
                                             framed ? std::optional<platform::Rectangle>(frame) : std::nullopt);
    };
    if (!vertical) {
        float Th = f.width - F - S;
        // The trims come off the caps alone. With those numbers, F 20 and S 50, the third size is
        // 30 and the stored caps are 16 and 24, and 16 + 50 + 24 is the stored 90.
        float Fp = F - trimL, Thp = Th - trimR;
        bool tl = trimL != 0, tr = trimR != 0, tt = trimT != 0, tb = trimB != 0;
        m_pieces[0] = cut({0, 0, Fp, th}, {f.x, f.y, F, f.height}, tl || tt || tb);
        // The middle touches neither end, so only a trim across the axis makes it need a frame.
        m_pieces[1] = cut({Fp, 0, S, th}, {0, f.y, S, f.height}, tt || tb);
        m_pieces[2] = cut({Fp + S, 0, Thp, th}, {0, f.y, Th, f.height}, tr || tt || tb);
    } else {
        float Th = f.height - F - S;
        float Fp = F - trimT, Thp = Th - trimB;
        bool tl = trimL != 0, tr = trimR != 0, tt = trimT != 0, tb = trimB != 0;
        m_pieces[0] = cut({0, 0, tw, Fp}, {f.x, f.y, f.width, F}, tt || tl || tr);
        m_pieces[1] = cut({0, Fp, tw, S}, {f.x, 0, f.width, S}, tl || tr);
        m_pieces[2] = cut({0, Fp + S, tw, Thp}, {f.x, 0, f.width, Th}, tb || tl || tr);
    }
}

}
