/*
 * Draws the About bitmap in code. Each pixel samples the signed distance to a key made of a ring
 * and four boxes. Inside the key it blends in a lit metal colour with an antialiased edge; outside
 * it adds a glow that fades with distance. The ground is a dark vertical gradient with hash-based
 * grain. Pixels are packed as 0xRRGGBB, row by row, under IDB_ABOUT_PICTURE.
 */
#include "res/AboutPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "res/ResourceIds.h"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 159;

struct Colour {
    double r, g, b;
};

Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

std::uint32_t Pack(Colour c) {
    // Channels are rounded and then clamped to 0..255, since grain can push the ground below zero.
    const auto channel = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// Integer hash, so that the grain is the same on every machine.
double Grain(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low byte, 0..255, divided by 127.5 and shifted down by 1 gives -1.0 for 0 and 1.0 for
    // 255.
    return static_cast<double>(h & 0xFF) / 127.5 - 1.0;  // -1 .. 1
}

Colour Ground(int x, int y) {
    const Colour top{18, 18, 40};
    const Colour bottom{0, 0, 0};
    Colour c = Mix(top, bottom, static_cast<double>(y) / (kHeight - 1));
    // Grain adds up to plus or minus 5, and every pixel with (x + y) a multiple of 7 gets 4 more,
    // which forms faint diagonal lines.
    const double grain = Grain(x, y) * 5.0 + ((x + y) % 7 == 0 ? 4.0 : 0.0);
    return {c.r + grain, c.g + grain, c.b + grain};
}

// Signed distances in pixels: negative inside the shape.
double BoxDistance(double px, double py, double left, double top, double right, double bottom) {
    const double dx = std::max(left - px, px - right);
    const double dy = std::max(top - py, py - bottom);
    const double outside = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
    // Outside the box this is the Euclidean distance to the nearest edge or corner; inside it is
    // the larger of dx and dy, which is negative and equals the distance to the nearest side.
    return outside + std::min(std::max(dx, dy), 0.0);
}

constexpr double kBowX = 40, kBowY = 32, kBowOuter = 21, kBowInner = 9;

double RingDistance(double px, double py) {
    const double mid = (kBowOuter + kBowInner) / 2, half = (kBowOuter - kBowInner) / 2;
    // The mid radius is 15 and the half width is 6, so the distance is negative only between radii
    // 9 and 21.
    return std::abs(std::hypot(px - kBowX, py - kBowY) - mid) - half;
}

double KeyDistance(double px, double py) {
    double d = RingDistance(px, py);
    d = std::min(d, BoxDistance(px, py, 35, 50, 45, 146));   // shaft
    d = std::min(d, BoxDistance(px, py, 45, 112, 60, 121));  // upper bit
    d = std::min(d, BoxDistance(px, py, 45, 130, 64, 142));  // lower bit
    d = std::min(d, BoxDistance(px, py, 31, 50, 49, 56));    // collar below the bow
    // Taking the minimum of the distances joins the parts into one shape.
    return d;
}

// Light falls from the upper left: brighter towards it, darker at the rim.
Colour Metal(double px, double py, double depth) {
    const Colour light{255, 250, 150}, body{255, 220, 0}, shade{150, 110, 0};
    // Facing is 0.5 at the bow's centre and grows toward the left and, more slowly, toward the
    // top; it is clamped to 0..1.
    const double facing = std::clamp(0.5 - (px - kBowX) / 30.0 - (py - kBowY) / 400.0, 0.0, 1.0);
    Colour c = Mix(body, light, facing * 0.6);
    // Within 1.6 pixels of the rim, the colour is blended from shade toward the lit colour.
    if (depth < 1.6) c = Mix(shade, c, depth / 1.6);
    return c;
}

Colour PixelAt(int x, int y) {
    // Distances are measured at pixel centres.
    const double px = x + 0.5, py = y + 0.5;
    const double d = KeyDistance(px, py);
    const Colour ground = Ground(x, y);
    if (d > 0) {
        // The glow is 0.45 right at the edge and falls by a factor of e for every 5 pixels of
        // distance.
        const double glow = 0.45 * std::exp(-d / 5.0);
        return Mix(ground, Colour{255, 220, 0}, glow);
    }
    // Since d is at most 0 here, edge runs from 0.5 on the outline to full metal half a pixel
    // inside.
    const double edge = std::clamp(0.5 - d, 0.0, 1.0);  // smooth outline
    return Mix(ground, Metal(px, py, -d), edge);
}

}  // namespace

BitmapResource MakeAboutPicture() {
    BitmapResource picture{IDB_ABOUT_PICTURE, kWidth, kHeight, {}};
    picture.pixels.reserve(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) picture.pixels.push_back(Pack(PixelAt(x, y)));
    }
    return picture;
}
