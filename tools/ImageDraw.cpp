// Colours, pixels, antialiased shapes and tileable noise for the generated pictures.
#include <algorithm>
#include <cmath>

#include "Image.h"

namespace {

// Turns floating-point colours and shapes into packed pixels. The circle, line and rounded-box
// functions hand FillShape a bounding box and a signed distance, which it converts to coverage for
// Image::Blend; FillPolygon counts samples and calls Blend itself. Blend skips pixels outside the
// image while Set does no check, so FillRect clips its ranges first. The noise functions touch no
// image: TiledFractal sums TiledNoise, which interpolates HashUnit values between lattice corners.
float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Clamping here lets Shade and Mix leave 0..1 without a channel spilling into its neighbour in
// PackArgb. 0.5 becomes 128.
uint32_t ToByte(float v) { return uint32_t(std::lround(Clamp01(v) * 255.0f)); }

uint32_t HashBits(uint32_t a, uint32_t b, uint32_t seed) {
    uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// The slope is 0 at both ends, so neighbouring noise cells join without a crease.
float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

Color Rgb(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Color Mix(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Color Shade(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

uint32_t PackArgb(Color c) { return ToByte(c.a) << 24 | ToByte(c.r) << 16 | ToByte(c.g) << 8 | ToByte(c.b); }

Color UnpackArgb(uint32_t argb) {
    return Rgb(int(argb >> 16 & 255), int(argb >> 8 & 255), int(argb & 255), int(argb >> 24));
}

Image::Image(int w, int h, Color fill) : width(w), height(h), argb(size_t(w) * h, PackArgb(fill)) {}

void Image::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    float sa = Clamp01(c.a * coverage);
    // Besides saving work, this keeps outA above 0 for the division below.
    if (sa <= 0.0f) return;
    Color d = UnpackArgb(Pixel(x, y));
    float outA = sa + d.a * (1.0f - sa);
    // Colours are weighted by alpha and divided by the result's alpha, as stored colours are not
    // premultiplied. Over a fully transparent pixel the source colour comes through unchanged;
    // half-covered white over opaque black gives 0.5.
    auto channel = [&](float s, float dv) { return (s * sa + dv * d.a * (1.0f - sa)) / outA; };
    Set(x, y, {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), outA});
}

void Paint(Image& image, const std::function<Color(float x, float y)>& colorAt) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.Set(x, y, colorAt(x + 0.5f, y + 0.5f));
}

// The caller's box must hold the shape and its soft rim, since whatever lies beyond it is cut off.
void FillShape(Image& image, int x0, int y0, int x1, int y1, const DistanceField& distance, Color c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width);
    y1 = std::min(y1, image.height);
    // A pixel centre on the edge gets coverage 0.5; half a pixel inside gives 1, half a pixel
    // outside 0.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) image.Blend(x, y, c, Clamp01(0.5f - distance(x + 0.5f, y + 0.5f)));
}

float CircleDistance(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    float dx = bx - ax, dy = by - ay;
    float lengthSquared = dx * dx + dy * dy;
    // Clamping the projection to the segment gives round ends, and a segment of no length becomes
    // a dot.
    float t = lengthSquared > 0.0f ? Clamp01(((x - ax) * dx + (y - ay) * dy) / lengthSquared) : 0.0f;
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) - halfWidth;
}

float RoundedBoxDistance(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Measured from the box shrunk by the radius. For a box of 20 x 10 with radius 3, the middle
    // of the right edge has qx 3 and qy -2, so the distance is 3 - 3 = 0; the centre gives -2 - 3
    // = -5.
    float qx = std::fabs(x - cx) - ((x1 - x0) / 2 - radius);
    float qy = std::fabs(y - cy) - ((y1 - y0) / 2 - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

void FillRect(Image& image, int x0, int y0, int x1, int y1, Color c) {
    for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) image.Set(x, y, c);
}

void FillCircle(Image& image, float cx, float cy, float radius, Color c) {
    FillShape(image, int(cx - radius - 2), int(cy - radius - 2), int(cx + radius + 3), int(cy + radius + 3),
              [=](float x, float y) { return CircleDistance(x, y, cx, cy, radius); }, c);
}

void DrawLine(Image& image, float ax, float ay, float bx, float by, float width, Color c) {
    float h = width / 2;
    FillShape(image, int(std::min(ax, bx) - h - 2), int(std::min(ay, by) - h - 2), int(std::max(ax, bx) + h + 3),
              int(std::max(ay, by) + h + 3), [=](float x, float y) { return SegmentDistance(x, y, ax, ay, bx, by, h); },
              c);
}

void FillRoundedBox(Image& image, float x0, float y0, float x1, float y1, float radius, Color c) {
    FillShape(image, int(x0 - 2), int(y0 - 2), int(x1 + 3), int(y1 + 3),
              [=](float x, float y) { return RoundedBoxDistance(x, y, x0, y0, x1, y1, radius); }, c);
}

void FillPolygon(Image& image, const std::vector<float>& xy, Color c) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (size_t i = 0; i < n; ++i) {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    // Even-odd rule: each edge crossed to the right of the point flips the result. The first test
    // rejects horizontal edges, so yj - yi is never 0 in the division.
    auto inside = [&](float px, float py) {
        bool in = false;
        // j starts at the last vertex, which includes the closing edge.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
    for (int y = std::max(int(minY), 0); y <= std::min(int(maxY), image.height - 1); ++y)
        for (int x = std::max(int(minX), 0); x <= std::min(int(maxX), image.width - 1); ++x) {
            int hits = 0;
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 each way; 8 hits of 16 give half
            // coverage.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
            image.Blend(x, y, c, hits / 16.0f);
        }
}

void Compose(Image& target, const Image& source, int x, int y) {
    for (int sy = 0; sy < source.height; ++sy)
        for (int sx = 0; sx < source.width; ++sx) target.Blend(x + sx, y + sy, UnpackArgb(source.Pixel(sx, sy)), 1.0f);
}

float HashUnit(uint32_t a, uint32_t b, uint32_t seed) { return HashBits(a, b, seed) / 4294967295.0f; }

float TiledNoise(float x, float y, int period, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    float tx = SmoothStep(x - fx), ty = SmoothStep(y - fy);
    auto corner = [&](float cx, float cy) {
        // % keeps the sign in C++, hence the second step: with period 8, corner -1 becomes 7.
        // Corner 8 becomes 0, so the last cell blends back into the first.
        int ix = ((int(cx) % period) + period) % period;
        int iy = ((int(cy) % period) + period) % period;
        return HashUnit(uint32_t(ix), uint32_t(iy), seed);
    };
    float top = corner(fx, fy) + (corner(fx + 1, fy) - corner(fx, fy)) * tx;
    float bottom = corner(fx, fy + 1) + (corner(fx + 1, fy + 1) - corner(fx, fy + 1)) * tx;
    return top + (bottom - top) * ty;
}

float TiledFractal(float x, float y, int period, int octaves, uint32_t seed) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // A seed of its own keeps each octave from repeating the same lattice values.
        sum += weight * TiledNoise(x, y, period, seed + uint32_t(o) * 7919u);
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        // Doubled with the coordinates so that the sum still tiles: 0..4 with period 4 becomes
        // 0..8 with period 8.
        period *= 2;
        weight *= 0.5f;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75. At least one octave is needed, or this divides 0
    // by 0.
    return sum / total;
}
