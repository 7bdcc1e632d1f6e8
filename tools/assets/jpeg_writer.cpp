// Writes a JPEG from a binary PPM (P6, 8 bits a channel): the sky box script's picture where
// Blender is not installed. Usage: tool_jpeg_writer in.ppm out.jpg [quality = 85]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image_write.h>

// Parses the text header, reads the pixel block in one call and hands it to stb for encoding;
// exits with 2 on wrong usage and 1 on bad input or a failed write.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tool_jpeg_writer in.ppm out.jpg [quality]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxValue = 0;
    in >> magic >> w >> h >> maxValue;
    // Extraction stops right after the maximum value, so this drops the single whitespace byte
    // before the pixels; skipping more could eat pixel bytes that look like whitespace.
    in.get();
    // The size limits cap the buffer below at 16384 * 16384 * 3 = 805306368 bytes.
    if (!in || magic != "P6" || w <= 0 || h <= 0 || w > 16384 || h > 16384 || maxValue != 255) {
        std::fprintf(stderr, "tool_jpeg_writer: %s is not an 8-bit binary PPM\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
    // Only a short read fails; bytes after the last pixel are ignored.
    if (in.gcount() != std::streamsize(pixels.size())) {
        std::fprintf(stderr, "tool_jpeg_writer: %s is cut short\n", argv[1]);
        return 1;
    }
    const int quality = argc > 3 ? std::atoi(argv[3]) : 85;
    if (!stbi_write_jpg(argv[2], w, h, 3, pixels.data(), quality)) {
        std::fprintf(stderr, "tool_jpeg_writer: %s could not be written\n", argv[2]);
        return 1;
    }
    std::printf("wrote %s\n", argv[2]);
    return 0;
}
