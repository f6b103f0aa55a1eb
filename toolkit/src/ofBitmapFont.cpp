/*
 * Looks up a character's glyph rows; any byte value is an index.
 */
#include "ofBitmapFont.h"

#include "ofBitmapFontGlyphs.inc"

const unsigned char* ofBitmapFontGlyph(unsigned char c) { return kBitmapFontGlyphs[c]; }
