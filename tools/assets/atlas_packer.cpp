// Packs PNG pictures into one atlas page and its XML, the format TextureAtlas reads:
//   tool_atlas_packer --out <dir/name> [--padding N] [--max-size N] [--whole picture.png]... [--shrink 1]
//                     picture.png...
// writes <dir/name>.png and <dir/name>.xml. Each region is named after its file ("icon.png").
// Transparent borders are trimmed and recorded as a frame, so the game still sees the picture's
// full size. A picture given with --whole keeps its borders (a bitmap font's page, whose glyph
// places count from the page's corner). --shrink 1 halves the page's height while the pictures
// still fit, so a wide, shallow atlas does not carry empty rows. Inputs are sorted by name and packed
// deterministically, so runs are reproducible.
#include <stb_rect_pack.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/bitmap_codec.hpp"

namespace {

struct Picture {
    std::string name;
    platform::Bitmap bitmap;
    int left = 0, top = 0, width = 0, height = 0;  // the kept (non-transparent) part
    int x = 0, y = 0;                              // where it lands on the page
};

void trim(Picture& p) {
    const auto& b = p.bitmap;
    int l = b.width, t = b.height, r = -1, bottom = -1;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            if ((b.pixel(x, y) >> 24) == 0) continue;
            l = std::min(l, x);
            t = std::min(t, y);
            r = std::max(r, x);
            bottom = std::max(bottom, y);
        }
    }
    if (r < 0) {  // fully transparent: keep one pixel so the region exists
        p.left = p.top = 0;
        p.width = p.height = 1;
        return;
    }
    p.left = l;
    p.top = t;
    p.width = r - l + 1;
    p.height = bottom - t + 1;
}

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else if (c == '<') out += "&lt;";
        else out += c;
    }
    return out;
}

bool pack(std::vector<Picture>& pictures, int size, int padding) {
    std::vector<stbrp_rect> rects(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = pictures[i].width + padding;
        rects[i].h = pictures[i].height + padding;
    }
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(size));
    stbrp_context context;
    stbrp_init_target(&context, size, size, nodes.data(), static_cast<int>(nodes.size()));
    if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) return false;
    for (const auto& r : rects) {
        pictures[static_cast<std::size_t>(r.id)].x = r.x;
        pictures[static_cast<std::size_t>(r.id)].y = r.y;
    }
    return true;
}

}

int main(int argc, char** argv) {
    std::string out;
    int padding = 2;
    int maxSize = 2048;
    std::vector<std::string> inputs;
    std::vector<std::string> whole;
    bool shrink = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else if (arg == "--padding" && i + 1 < argc) padding = std::max(0, std::stoi(argv[++i]));
        else if (arg == "--max-size" && i + 1 < argc) maxSize = std::stoi(argv[++i]);
        else if (arg == "--shrink" && i + 1 < argc) shrink = std::stoi(argv[++i]) != 0;
        else if (arg == "--whole" && i + 1 < argc) {
            whole.push_back(argv[++i]);
            inputs.push_back(whole.back());
        } else inputs.push_back(arg);
    }
    if (out.empty() || inputs.empty()) {
        std::fprintf(stderr, "usage: tool_atlas_packer --out <dir/name> [--padding N] [--max-size N] picture.png...\n");
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());
    std::vector<Picture> pictures;
    for (const auto& path : inputs) {
        auto loaded = platform::loadBitmapFile(path);
        if (auto* error = std::get_if<std::string>(&loaded)) {
            std::fprintf(stderr, "atlas_packer: %s\n", error->c_str());
            return 1;
        }
        Picture p{std::filesystem::path(path).filename().string(), std::get<platform::Bitmap>(std::move(loaded))};
        if (std::find(whole.begin(), whole.end(), path) == whole.end()) {
            trim(p);
        } else {
            p.width = p.bitmap.width;
            p.height = p.bitmap.height;
        }
        pictures.push_back(std::move(p));
    }
    int size = 32;
    while (size <= maxSize && !pack(pictures, size, padding)) size *= 2;
    if (size > maxSize) {
        std::fprintf(stderr, "atlas_packer: the pictures do not fit a %d × %d page\n", maxSize, maxSize);
        return 1;
    }

    int pageHeight = size;
    if (shrink) {
        int used = 1;
        for (const auto& p : pictures) used = std::max(used, p.y + p.height);
        while (pageHeight / 2 >= used) pageHeight /= 2;
    }
    platform::Bitmap page(size, pageHeight, 0);
    for (const auto& p : pictures) {
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) page.setPixel(p.x + x, p.y + y, p.bitmap.pixel(p.left + x, p.top + y));
        }
    }
    std::string imageName = std::filesystem::path(out).filename().string() + ".png";
    std::string error;
    if (!platform::saveBitmapPng(page, out + ".png", &error)) {
        std::fprintf(stderr, "atlas_packer: %s\n", error.c_str());
        return 1;
    }
    std::ofstream xml(out + ".xml");
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" << escape(imageName) << "\">\n";
    for (const auto& p : pictures) {
        xml << "  <SubTexture name=\"" << escape(p.name) << "\" x=\"" << p.x << "\" y=\"" << p.y << "\" width=\""
            << p.width << "\" height=\"" << p.height << "\"";
        bool trimmed = p.left != 0 || p.top != 0 || p.width != p.bitmap.width || p.height != p.bitmap.height;
        if (trimmed) {
            xml << " frameX=\"" << -p.left << "\" frameY=\"" << -p.top << "\" frameWidth=\"" << p.bitmap.width
                << "\" frameHeight=\"" << p.bitmap.height << "\"";
        }
        xml << "/>\n";
    }
    xml << "</TextureAtlas>\n";
    if (!xml) {
        std::fprintf(stderr, "atlas_packer: cannot write %s.xml\n", out.c_str());
        return 1;
    }
    std::printf("atlas_packer: %zu pictures on a %d × %d page\n", pictures.size(), size, pageHeight);
    return 0;
}
