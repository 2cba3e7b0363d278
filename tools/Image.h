// Pictures drawn by the content generator: 32-bit A8R8G8B8 pixels, top row first, and the few
// drawing operations the textures are made of. Colours are straight (not premultiplied) alpha.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Color {
    float r, g, b, a;  // 0..1
};

Color Rgb(int r, int g, int b, int a = 255);
Color Mix(Color from, Color to, float t);
Color Shade(Color c, float factor);  // scales r, g, b, keeps alpha
uint32_t PackArgb(Color c);
Color UnpackArgb(uint32_t argb);

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;

    Image() = default;
    Image(int w, int h, Color fill = {0, 0, 0, 0});
    uint32_t Pixel(int x, int y) const { return argb[size_t(y) * width + x]; }
    void Set(int x, int y, Color c) { argb[size_t(y) * width + x] = PackArgb(c); }
    // Paints c over the pixel with the given coverage (0..1); pixels outside are skipped.
    void Blend(int x, int y, Color c, float coverage);
};

// Every pixel gets the colour the function gives for its centre (x + 0.5, y + 0.5).
void Paint(Image& image, const std::function<Color(float x, float y)>& colorAt);

// Shapes are given as signed distances in pixels (negative inside); the edge is antialiased
// over one pixel. Only the pixels inside the box [x0, x1) x [y0, y1) are touched.
using DistanceField = std::function<float(float x, float y)>;
void FillShape(Image& image, int x0, int y0, int x1, int y1, const DistanceField& distance, Color c);

float CircleDistance(float x, float y, float cx, float cy, float radius);
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
float RoundedBoxDistance(float x, float y, float x0, float y0, float x1, float y1, float radius);

void FillRect(Image& image, int x0, int y0, int x1, int y1, Color c);  // sets the pixels
void FillCircle(Image& image, float cx, float cy, float radius, Color c);
void DrawLine(Image& image, float ax, float ay, float bx, float by, float width, Color c);
void FillRoundedBox(Image& image, float x0, float y0, float x1, float y1, float radius, Color c);
// A closed polygon, antialiased by 4 x 4 samples per pixel.
void FillPolygon(Image& image, const std::vector<float>& xy, Color c);

// Copies a picture onto another with its alpha, its top-left corner at (x, y).
void Compose(Image& target, const Image& source, int x, int y);

// Smooth value noise in 0..1 that repeats every `period` units in x and y (period >= 1).
float TiledNoise(float x, float y, int period, uint32_t seed);
// Sum of octaves of TiledNoise, each of double frequency and half weight, normalised to 0..1.
float TiledFractal(float x, float y, int period, int octaves, uint32_t seed);
// A reproducible hash of integers in 0..1.
float HashUnit(uint32_t a, uint32_t b, uint32_t seed);

// Image files. Each returns false after printing which file could not be written.
bool WritePng(const std::string& path, const Image& image);
bool WriteJpeg(const std::string& path, const Image& image, int quality);
