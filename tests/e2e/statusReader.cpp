// Reads the status block back from a screenshot (a binary PPM), glyph by glyph in the program's own
// bitmap font, and prints its lines. The text is drawn at a known place in a known font, so an exact
// match of each cell's lit pixels is a reliable reading, whatever lies beneath the text.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ofBitmapFont.h"

namespace {
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool lit(int x, int y, int r, int g, int b) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
        return p[0] == r && p[1] == g && p[2] == b;
    }
};

bool readPpm(const char* path, Image& image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    if (magic != "P6" || maxValue != 255) return false;
    in.get();
    image.rgb.resize(size_t(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()), std::streamsize(image.rgb.size()));
    return bool(in);
}

// The pixel row a glyph row lands on: the one whose centre lies inside the row's span.
int pixelRow(float top) { return int(std::ceil(top - 0.5f)); }
} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: statusReader shot.ppm x baseline lines\n";
        return 2;
    }
    Image image;
    if (!readPpm(argv[1], image)) {
        std::cerr << "statusReader: cannot read " << argv[1] << "\n";
        return 2;
    }
    const int x0 = std::stoi(argv[2]);
    const float baseline0 = std::stof(argv[3]);
    const int lines = std::stoi(argv[4]);
    const int grey[3] = {0x44, 0x43, 0x42};
    for (int line = 0; line < lines; ++line) {
        const float baseline = baseline0 + line * OF_BITMAP_LINE_HEIGHT;
        std::string text;
        for (int cell = 0; cell < 60; ++cell) {
            unsigned char rows[OF_BITMAP_CELL_ROWS];
            for (int r = 0; r < OF_BITMAP_CELL_ROWS; ++r) {
                const int y = pixelRow(baseline - OF_BITMAP_CELL_ASCENT + r);
                rows[r] = 0;
                for (int c = 0; c < OF_BITMAP_CHAR_WIDTH; ++c) {
                    if (image.lit(x0 + cell * OF_BITMAP_CHAR_WIDTH + c, y, grey[0], grey[1], grey[2])) {
                        rows[r] |= 0x80u >> c;
                    }
                }
            }
            char found = '?';
            for (int ch = 32; ch < 127; ++ch) {
                if (std::equal(rows, rows + OF_BITMAP_CELL_ROWS, ofBitmapFontGlyph((unsigned char)ch))) {
                    found = char(ch);
                    break;
                }
            }
            text += found;
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        std::cout << text << "\n";
    }
    return 0;
}
