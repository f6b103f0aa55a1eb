#pragma once

// The fixed bitmap font of ofDrawBitmapString: 8 pixels a character, a cell from 11 pixels above
// the baseline to 3 below it, lines 13.6 pixels apart.
constexpr int OF_BITMAP_CHAR_WIDTH = 8;
constexpr int OF_BITMAP_CELL_ASCENT = 11;
constexpr int OF_BITMAP_CELL_ROWS = 14;
constexpr float OF_BITMAP_LINE_HEIGHT = 13.6f;

// The glyph of character code c: OF_BITMAP_CELL_ROWS bytes from the top row down, bit 7 the
// leftmost pixel.
const unsigned char* ofBitmapFontGlyph(unsigned char c);
