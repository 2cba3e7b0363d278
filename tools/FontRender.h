// Words and digits for the sprite sheets, rendered with FreeType from the DejaVu fonts.
#pragma once

#include <string>

#include "Image.h"

struct TextStyle {
    const char* font = "DejaVuSans-Bold.ttf";  // a file of the DejaVu font folder
    float capHeight = 16;                      // pixels from the baseline to the top of a capital
    float slant = 0;                           // horizontal shear of the glyphs (0.2 leans right)
    float minCondense = 0.72f;                 // narrowest horizontal squeeze before the size shrinks
    Color top{1, 1, 1, 1}, bottom{1, 1, 1, 1}; // fill, shaded from the cap line to the baseline
    Color outline{0, 0, 0, 1};
    float outlineWidth = 2;                    // 0 for none
    Color shadow{0, 0, 0, 0.6f};
    float shadowOffset = 0;                    // pixels down and right; 0 for none
};

enum class Align { Left, Center, Right };

// Draws `text` inside the box [x0, x1) x [y0, y1): squeezed or shrunk until its ink, outline and
// shadow fit, capitals centred vertically. Nothing is drawn outside the box. False after printing
// why when the font cannot be loaded.
bool DrawText(Image& image, int x0, int y0, int x1, int y1, const std::string& text, const TextStyle& style,
              Align align = Align::Center);
