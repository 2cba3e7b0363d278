// FreeType rendering of the sheets' words: each word is rendered into a coverage mask, fitted to
// its box, then painted as shadow, outline (the mask widened by a disc) and shaded fill.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "FontRender.h"

namespace {

// Draws one string per DrawText call, measuring first and painting last. RenderMask rasterises the
// string and records the box of its ink, DrawText renders again with a smaller squeeze or size
// until that box fits, and the final mask alone is sampled into the image. Loaded faces stay in a
// static cache, so size and transform set on a face outlast a call; CapRatio and RenderMask
// therefore set both before they load a glyph.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> value;
    // Half-open: inkX1 and inkY1 lie one past the last covered column and row. Without ink,
    // RenderMask leaves inkX0 at the mask's width and inkX1 at 0, which DrawText tests for.
    int inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;  // bounding box of the covered pixels
    int baseline = 0;                                 // row of the baseline
    // Reads 0 outside the mask, so callers may sample past its edges.
    float At(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : value[size_t(y) * width + x];
    }
};

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

// Failures are cached as null too, so a missing font is tried and reported once and later calls
// just return null.
FT_Face Face(const char* font) {
    static std::map<std::string, FT_Face> faces;
    auto found = faces.find(font);
    if (found != faces.end()) return found->second;
    FT_Face face = nullptr;
    std::string path = std::string(VMQ_FONT_DIR) + "/" + font;
    if (!Library() || FT_New_Face(Library(), path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "vmq_content: cannot load the font %s\n", path.c_str());
        face = nullptr;
    }
    faces[font] = face;
    return face;
}

// Capital height of the face as a fraction of its em size.
float CapRatio(FT_Face face) {
    FT_Set_Transform(face, nullptr, nullptr);
    FT_Set_Pixel_Sizes(face, 0, 200);
    if (FT_Load_Char(face, 'H', FT_LOAD_NO_HINTING) != 0) return 0.73f;
    // The bearing is in 1/64 pixel: 9344 is 146 pixels, and 146 / 200 gives 0.73.
    return float(face->glyph->metrics.horiBearingY) / 64.0f / 200.0f;
}

Mask RenderMask(FT_Face face, const std::string& text, float em, float squeeze, float slant) {
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::lround(em)));
    Mask mask;
    mask.width = int(em * (text.size() + 2));
    mask.height = int(em * 2);
    mask.baseline = int(em * 1.4f);
    mask.value.assign(size_t(mask.width) * mask.height, 0.0f);
    // 16.16 fixed point, 65536 being 1. Only x changes: a slant of 0.2 moves a point 10 pixels
    // above the baseline 2 pixels right.
    FT_Matrix matrix{FT_Fixed(squeeze * 65536), FT_Fixed(slant * 65536), 0, 0x10000};
    float pen = em * 0.5f;
    // The minima start at the far edges so that the first covered pixel replaces them.
    mask.inkX0 = mask.width;
    mask.inkY0 = mask.height;
    for (unsigned char ch : text) {
        // The pen goes in as 1/64 pixel, which keeps its fraction; bitmap_left then already
        // includes it.
        FT_Vector delta{FT_Pos(pen * 64), 0};
        FT_Set_Transform(face, &matrix, &delta);
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                float v = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
                int x = g->bitmap_left + int(col), y = mask.baseline - g->bitmap_top + int(row);
                if (v <= 0.0f || x < 0 || y < 0 || x >= mask.width || y >= mask.height) continue;
                float& cell = mask.value[size_t(y) * mask.width + x];
                // Neighbouring glyphs can share a pixel, so coverage adds up, capped at 1.
                cell = std::min(1.0f, cell + v);
                mask.inkX0 = std::min(mask.inkX0, x);
                mask.inkY0 = std::min(mask.inkY0, y);
                mask.inkX1 = std::max(mask.inkX1, x + 1);
                mask.inkY1 = std::max(mask.inkY1, y + 1);
            }
        // FreeType transforms the advance as well, so the squeeze is already in it.
        pen += float(g->advance.x) / 64.0f;
    }
    FT_Set_Transform(face, nullptr, nullptr);
    return mask;
}

// The mask widened by a disc of the given radius, with a soft rim.
float Widened(const Mask& mask, int x, int y, float radius) {
    int r = int(std::ceil(radius));
    float best = mask.At(x, y);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            // Falls from 1 to 0 across one pixel around the radius: for radius 2, an offset of
            // length 1.5 counts fully, 2 half and 2.5 not at all.
            float reach = std::clamp(radius + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
            best = std::max(best, mask.At(x + dx, y + dy) * reach);
        }
    return best;
}

}  // namespace

bool DrawText(Image& image, int x0, int y0, int x1, int y1, const std::string& text, const TextStyle& style,
              Align align) {
    FT_Face face = Face(style.font);
    if (!face) return false;
    // Reserved on all four sides, although the shadow falls only right and down, so centred ink
    // stays centred.
    float margin = style.outlineWidth + style.shadowOffset;
    float room = float(x1 - x0) - 2 * margin;
    float em = std::min(style.capHeight, float(y1 - y0) - 2 * margin) / CapRatio(face);
    float squeeze = 1.0f;
    Mask mask = RenderMask(face, text, em, squeeze, style.slant);
    // Ink width does not scale exactly with the squeeze, so each round measures a new mask.
    for (int tries = 0; tries < 12 && mask.inkX1 - mask.inkX0 > room; ++tries) {
        float fit = room / float(mask.inkX1 - mask.inkX0);
        // With 100 pixels of ink, room for 80 and a limit of 0.72, the squeeze becomes 0.792. With
        // room for 50 it stops at 0.72 and the em shrinks by 0.5 / 0.72 instead.
        if (squeeze * fit >= style.minCondense) {
            squeeze *= fit * 0.99f;
        } else {
            em *= std::max(0.5f, squeeze * fit / style.minCondense);
            squeeze = style.minCondense;
        }
        mask = RenderMask(face, text, em, squeeze, style.slant);
    }
    if (mask.inkX1 <= mask.inkX0) return true;  // nothing to draw (blanks only)
    // A tail below the baseline (Q) must fit the box as well: shrink until the whole ink does.
    const float height = float(y1 - y0) - 2 * margin;
    if (float(mask.inkY1 - mask.inkY0) > height) {
        em *= height / float(mask.inkY1 - mask.inkY0) * 0.99f;
        mask = RenderMask(face, text, em, squeeze, style.slant);
    }
    float inkWidth = float(mask.inkX1 - mask.inkX0);
    float left = align == Align::Left    ? x0 + margin
                 : align == Align::Right ? x1 - margin - inkWidth
                                         : (x0 + x1 - inkWidth) / 2;
    // Measured from the final em. In a box from 0 to 30, capitals 16 high put the baseline at 23,
    // leaving 7 pixels above and below.
    float capHeight = em * CapRatio(face);
    int dx = int(std::lround(left)) - mask.inkX0;
    // Capitals centred, moved up or down as far as the ink needs to stay inside the box.
    int dy = int(std::lround((y0 + y1 + capHeight) / 2)) - mask.baseline;
    // The top limit is applied last, so it wins if both cannot hold.
    dy = std::min(dy, int(std::floor(y1 - margin)) - mask.inkY1);
    dy = std::max(dy, int(std::ceil(y0 + margin)) - mask.inkY0);
    float cap = float(mask.baseline) - capHeight;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int mx = x - dx, my = y - dy;
            if (style.shadowOffset > 0) {
                int s = int(std::lround(style.shadowOffset));
                image.Blend(x, y, style.shadow, Widened(mask, mx - s, my - s, style.outlineWidth));
            }
            if (style.outlineWidth > 0) image.Blend(x, y, style.outline, Widened(mask, mx, my, style.outlineWidth));
            // Rows below the baseline, such as a tail, keep the bottom colour.
            float t = std::clamp((my + 0.5f - cap) / std::max(1.0f, capHeight), 0.0f, 1.0f);
            image.Blend(x, y, Mix(style.top, style.bottom, t), mask.At(mx, my));
        }
    return true;
}
