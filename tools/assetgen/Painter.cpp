/*
 * Turns a style name, a size, a colour and a caption into a picture. Painter::paint makes the
 * image, looks the style up in the table its constructor fills, and hands over to a free function
 * that draws shapes back to front, later ones covering earlier ones. The style functions take
 * their measures from the image and call back into the Painter for text, which a captioned style
 * draws after its shapes. Both text methods copy the picture just before the text goes on, so that
 * markText can compare before and after and the image carries a TextMark for it. The Painter keeps
 * only a reference to its text renderer, which must outlive it.
 */
#include "tools/assetgen/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/text/Utf8.h"
#include "tools/screencheck/Contrast.h"

namespace assetgen {

namespace {

const float kPi = 3.14159265f;
const Rgba kInk{40, 24, 10, 255};
const Rgba kWhite{255, 255, 255, 255};

// Sizes come back as float so that divisions in the styles keep their fractions: a 25 wide picture
// has its centre at 12.5, not 12.
float W(const Image& i) {
    return float(i.width());
}
float H(const Image& i) {
    return float(i.height());
}

// A rounded box with a darker rim and a lighter top half: panels, buttons, bars.
void box(Image& img, float x, float y, float w, float h, float radius, Rgba c, float rim) {
    img.fillRoundRect(x, y, w, h, radius, c.scaled(0.55f));
    // The inner radius shrinks by the rim so that the rim keeps its thickness round the corners.
    // With radius 4 and rim 3, as in the chest's body, the face gets radius 1 and the highlight 0;
    // the max keeps a rim thicker than the radius from giving a negative one.
    img.fillRoundRect(x + rim, y + rim, w - 2 * rim, h - 2 * rim, std::max(0.0f, radius - rim), c);
    img.fillRoundRect(x + rim + 1, y + rim + 1, w - 2 * rim - 2, (h - 2 * rim) * 0.45f,
                      std::max(0.0f, radius - rim - 1), c.scaled(1.25f).withAlpha(110));
}

// Corners alternate between the outer and the inner radius, so `points` tips need twice as many
// corners: 5 tips give 10 corners, 36 degrees apart. The walk starts at -90 degrees, which is
// straight up because y grows downwards. `turn` is in radians and rotates the whole star.
std::vector<PointF> star(float cx, float cy, float outer, float inner, int points, float turn = 0) {
    std::vector<PointF> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 ? inner : outer;
        float a = -kPi / 2 + turn + i * kPi / points;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

// Corner and rim follow the shorter side, so a 120x48 panel gets radius 12 and rim 4. The rim
// never falls below 2, which keeps it visible on small pictures.
void panel(const Painter&, Image& img, const PaintDesign& s) {
    float r = std::min(W(img), H(img)) / 4;
    box(img, 0, 0, W(img), H(img), r, s.colour, std::max(2.0f, std::min(W(img), H(img)) / 12));
}

void button(const Painter& p, Image& img, const PaintDesign& s) {
    panel(p, img, s);
    p.caption(img, s.caption, W(img) * 0.1f, H(img) * 0.12f, W(img) * 0.8f, H(img) * 0.76f, kWhite);
}

// The disc's radius comes from the shorter side, so it stays a circle in an oblong picture, while
// the caption's box follows the full width and height.
void roundButton(const Painter& p, Image& img, const PaintDesign& s) {
    float r = std::min(W(img), H(img)) / 2;
    img.fillEllipse(W(img) / 2, H(img) / 2, r, r, s.colour.scaled(0.5f));
    img.fillEllipse(W(img) / 2, H(img) / 2, r * 0.88f, r * 0.88f, s.colour);
    img.fillEllipse(W(img) / 2, H(img) * 0.38f, r * 0.6f, r * 0.35f, s.colour.scaled(1.4f).withAlpha(120));
    p.caption(img, s.caption, W(img) * 0.18f, H(img) * 0.25f, W(img) * 0.64f, H(img) * 0.5f, kWhite);
}

// No background is drawn here, so the caption lies on transparent pixels and its mark gets no
// contrast value: markText measures contrast only on an opaque plate.
void textStyle(const Painter& p, Image& img, const PaintDesign& s) {
    p.caption(img, s.caption, 0, 0, W(img), H(img), s.colour);
}

// A caption in the picture's left part only: the screen puts a number over the middle of it.
void textLeft(const Painter& p, Image& img, const PaintDesign& s) {
    p.caption(img, s.caption, 0, 0, W(img) * 0.4f, H(img), s.colour);
}

void icon(const Painter& p, Image& img, const PaintDesign& s) {
    float r = std::min(W(img), H(img)) / 2;
    img.fillEllipse(W(img) / 2, H(img) / 2, r, r, s.colour.scaled(0.5f));
    img.fillEllipse(W(img) / 2, H(img) / 2, r * 0.84f, r * 0.84f, s.colour);
    p.caption(img, s.caption, W(img) * 0.2f, H(img) * 0.2f, W(img) * 0.6f, H(img) * 0.6f, kWhite);
}

// Unlike the round button, the coin takes a radius from each side, so an oblong picture gives an
// oval. Measures are in half sizes: the caption starts at 0.55 of the radius and is 0.9 wide,
// which puts its middle at 1.0, the coin's centre.
void coin(const Painter& p, Image& img, const PaintDesign& s) {
    float rx = W(img) / 2, ry = H(img) / 2;
    img.fillEllipse(rx, ry, rx, ry, s.colour.scaled(0.55f));
    img.fillEllipse(rx, ry, rx * 0.86f, ry * 0.86f, s.colour);
    img.fillEllipse(rx, ry, rx * 0.6f, ry * 0.6f, s.colour.scaled(0.8f));
    img.fillEllipse(rx * 0.8f, ry * 0.7f, rx * 0.2f, ry * 0.14f, kWhite.withAlpha(160));
    p.caption(img, s.caption, rx * 0.55f, ry * 0.55f, rx * 0.9f, ry * 0.9f, s.colour.scaled(1.6f));
}

void gem(const Painter& p, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    img.fillPolygon({{w * 0.5f, 1}, {w - 1, h * 0.4f}, {w * 0.5f, h - 1}, {1, h * 0.4f}},
                    s.colour.scaled(0.6f));
    img.fillPolygon(
        {{w * 0.5f, h * 0.1f}, {w * 0.88f, h * 0.4f}, {w * 0.5f, h * 0.86f}, {w * 0.12f, h * 0.4f}},
        s.colour);
    img.fillPolygon({{w * 0.5f, h * 0.1f}, {w * 0.88f, h * 0.4f}, {w * 0.5f, h * 0.4f}},
                    s.colour.scaled(1.4f));
    p.caption(img, s.caption, w * 0.3f, h * 0.3f, w * 0.4f, h * 0.3f, kWhite);
}

void heart(const Painter&, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    // Two lobes and a triangle make the heart, and `inset` pulls all three inwards together.
    // Drawing it twice, first with 0 and then with a positive inset, leaves a dark rim. At width
    // 100 the inset is 7: the lobes' horizontal radius goes from 26 to 19 and the triangle's top
    // edge from 6..94 to 13..87.
    auto draw = [&](float inset, Rgba c) {
        img.fillEllipse(w * 0.3f, h * 0.35f, w * 0.26f - inset, h * 0.26f - inset, c);
        img.fillEllipse(w * 0.7f, h * 0.35f, w * 0.26f - inset, h * 0.26f - inset, c);
        img.fillPolygon(
            {{w * 0.06f + inset, h * 0.42f}, {w * 0.94f - inset, h * 0.42f}, {w * 0.5f, h * 0.94f - inset}},
            c);
    };
    draw(0, s.colour.scaled(0.5f));
    draw(std::max(1.5f, w * 0.07f), s.colour);
    img.fillEllipse(w * 0.3f, h * 0.3f, w * 0.08f, h * 0.06f, kWhite.withAlpha(170));
}

void starStyle(const Painter& p, Image& img, const PaintDesign& s) {
    float r = std::min(W(img), H(img)) / 2;
    // A five-pointed star reaches a full radius upwards but only about 0.81 of it downwards, so
    // its centre is moved down by 0.05 of the radius to sit better in the picture. Both layers
    // need the same shift, or the rim would be uneven.
    img.fillPolygon(star(W(img) / 2, H(img) / 2 + r * 0.05f, r, r * 0.45f, 5), s.colour.scaled(0.55f));
    img.fillPolygon(star(W(img) / 2, H(img) / 2 + r * 0.05f, r * 0.82f, r * 0.36f, 5), s.colour);
    p.caption(img, s.caption, W(img) * 0.3f, H(img) * 0.35f, W(img) * 0.4f, H(img) * 0.35f, kWhite);
}

void shuriken(const Painter&, Image& img, const PaintDesign& s) {
    float r = std::min(W(img), H(img)) / 2;
    img.fillPolygon(star(W(img) / 2, H(img) / 2, r, r * 0.3f, 4, kPi / 8), s.colour.scaled(0.6f));
    img.fillPolygon(star(W(img) / 2, H(img) / 2, r * 0.8f, r * 0.22f, 4, kPi / 8), s.colour);
    img.fillEllipse(W(img) / 2, H(img) / 2, r * 0.15f, r * 0.15f, kInk);
}

void bar(const Painter& p, Image& img, const PaintDesign& s) {
    box(img, 0, 0, W(img), H(img), H(img) / 2, s.colour, std::max(1.0f, H(img) / 8));
    // The caption's box leaves out half the height at each end, where the bar is round: on a
    // 200x40 bar it spans 20 to 180. A bar hardly wider than it is high leaves a box under 4 wide,
    // and caption() then draws nothing.
    p.caption(img, s.caption, H(img) / 2, 1, W(img) - H(img), H(img) - 2, kWhite);
}

void flat(const Painter& p, Image& img, const PaintDesign& s) {
    img.fill(s.colour);
    p.caption(img, s.caption, 2, 2, W(img) - 4, H(img) - 4, kWhite);
}

// A hollow outline (selection highlights, rings): four rounded strips, the inside stays transparent.
void frame(const Painter&, Image& img, const PaintDesign& s) {
    // The strips are a fourteenth of the shorter side thick and at least 3, so a 140x280 frame
    // gets strips of 10.
    float t = std::max(3.0f, std::min(W(img), H(img)) / 14), w = W(img), h = H(img);
    img.fillRoundRect(0, 0, w, t, t / 2, s.colour);
    img.fillRoundRect(0, h - t, w, t, t / 2, s.colour);
    img.fillRoundRect(0, 0, t, h, t / 2, s.colour);
    img.fillRoundRect(w - t, 0, t, h, t / 2, s.colour);
}

void line(const Painter&, Image& img, const PaintDesign& s) {
    img.fillRoundRect(0, 0, W(img), H(img), H(img) / 2, s.colour);
}

// A little running warrior, facing right: the hub's and the cards' hero figures.
void figure(const Painter& p, Image& img, const PaintDesign& s) {
    // Every measure is a share of the width or height, so the figure stretches with its picture.
    // The order matters: the legs come first so that the body covers their tops, and the head
    // comes before the headband and the eye. The eye right of centre and the sword on the right
    // make it face right.
    float w = W(img), h = H(img);
    Rgba skin{250, 214, 170, 255};
    img.fillEllipse(w * 0.5f, h * 0.96f, w * 0.3f, h * 0.03f, Rgba{0, 0, 0, 70});
    img.strokeLine({w * 0.42f, h * 0.68f}, {w * 0.34f, h * 0.94f}, w * 0.1f, s.colour.scaled(0.5f));
    img.strokeLine({w * 0.58f, h * 0.68f}, {w * 0.68f, h * 0.94f}, w * 0.1f, s.colour.scaled(0.5f));
    img.fillRoundRect(w * 0.3f, h * 0.38f, w * 0.4f, h * 0.34f, w * 0.1f, s.colour);
    img.strokeLine({w * 0.66f, h * 0.46f}, {w * 0.92f, h * 0.14f}, w * 0.05f, Rgba{210, 220, 235, 255});
    img.fillEllipse(w * 0.5f, h * 0.24f, w * 0.2f, h * 0.15f, skin);
    img.fillRoundRect(w * 0.28f, h * 0.08f, w * 0.44f, h * 0.09f, w * 0.04f, s.colour.scaled(0.7f));
    img.fillEllipse(w * 0.57f, h * 0.24f, w * 0.03f, h * 0.03f, kInk);
    p.caption(img, s.caption, w * 0.32f, h * 0.44f, w * 0.36f, h * 0.2f, kWhite);
}

void head(const Painter& p, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    img.fillEllipse(w / 2, h / 2, w / 2, h / 2, s.colour.scaled(0.6f));
    img.fillEllipse(w / 2, h * 0.55f, w * 0.36f, h * 0.34f, Rgba{250, 214, 170, 255});
    img.fillRoundRect(w * 0.12f, h * 0.12f, w * 0.76f, h * 0.22f, w * 0.1f, s.colour);
    img.fillEllipse(w * 0.4f, h * 0.55f, w * 0.05f, h * 0.06f, kInk);
    img.fillEllipse(w * 0.6f, h * 0.55f, w * 0.05f, h * 0.06f, kInk);
    p.caption(img, s.caption, w * 0.25f, h * 0.68f, w * 0.5f, h * 0.26f, kInk);
}

void shadow(const Painter&, Image& img, const PaintDesign& s) {
    img.fillEllipse(W(img) / 2, H(img) / 2, W(img) / 2, H(img) / 2, s.colour.withAlpha(60));
    img.fillEllipse(W(img) / 2, H(img) / 2, W(img) * 0.35f, H(img) * 0.35f, s.colour.withAlpha(90));
}

void glow(const Painter& p, Image& img, const PaintDesign& s) {
    float r = std::min(W(img), H(img)) / 2;
    // Eight nested ellipses go from the full size down to an eighth, each with the same low alpha.
    // The centre is painted eight times and the outermost ring once, which makes the light fall
    // off towards the edge.
    for (int i = 8; i >= 1; --i)
        img.fillEllipse(W(img) / 2, H(img) / 2, W(img) / 2 * i / 8, H(img) / 2 * i / 8,
                        s.colour.withAlpha(30));
    img.fillEllipse(W(img) / 2, H(img) / 2, r * 0.3f, r * 0.3f, kWhite.withAlpha(200));
    p.caption(img, s.caption, W(img) * 0.2f, H(img) * 0.3f, W(img) * 0.6f, H(img) * 0.4f, kWhite);
}

void rays(const Painter&, Image& img, const PaintDesign& s) {
    // The radius is half of the longer side so that the rays reach the far edges. In an oblong
    // picture some corners therefore lie outside it: at 200x100 the upward ray ends near y = -50.
    // Each of the 12 rays is 0.24 radians wide, about 14 degrees of its 30 degree share.
    float cx = W(img) / 2, cy = H(img) / 2, r = std::max(W(img), H(img)) / 2;
    for (int i = 0; i < 12; ++i) {
        float a = i * kPi / 6;
        img.fillPolygon({{cx, cy},
                         {cx + r * std::cos(a - 0.12f), cy + r * std::sin(a - 0.12f)},
                         {cx + r * std::cos(a + 0.12f), cy + r * std::sin(a + 0.12f)}},
                        s.colour.withAlpha(90));
    }
    img.fillEllipse(cx, cy, r * 0.3f, r * 0.3f, s.colour.withAlpha(120));
}

void bolt(const Painter&, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    img.fillPolygon({{w * 0.6f, 0},
                     {w * 0.15f, h * 0.55f},
                     {w * 0.45f, h * 0.55f},
                     {w * 0.3f, h},
                     {w * 0.85f, h * 0.4f},
                     {w * 0.55f, h * 0.4f},
                     {w * 0.75f, 0}},
                    s.colour);
}

void spike(const Painter&, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    // There is one tooth for every 14 points of width, and at least one. Dividing the width by the
    // whole number of teeth makes the row end exactly at the edge: 100 wide gives 7 teeth of about
    // 14.3 each.
    int n = std::max(1, int(w / 14));
    for (int i = 0; i < n; ++i) {
        float x0 = w * i / n, x1 = w * (i + 1) / n;
        img.fillPolygon({{x0, h}, {(x0 + x1) / 2, 0}, {x1, h}}, s.colour.scaled(0.6f));
        img.fillPolygon({{x0 + 2, h}, {(x0 + x1) / 2, h * 0.12f}, {(x0 + x1) / 2 + 1, h}}, s.colour);
    }
}

void arrow(const Painter& p, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    img.fillPolygon(
        {{w * 0.05f, h * 0.05f}, {w * 0.95f, h * 0.45f}, {w * 0.55f, h * 0.55f}, {w * 0.45f, h * 0.95f}},
        s.colour.scaled(0.6f));
    img.fillPolygon(
        {{w * 0.12f, h * 0.12f}, {w * 0.82f, h * 0.45f}, {w * 0.5f, h * 0.5f}, {w * 0.45f, h * 0.82f}},
        s.colour);
    p.caption(img, s.caption, w * 0.5f, h * 0.6f, w * 0.5f, h * 0.4f, kInk);
}

// A sword lying along the x axis, hilt on the left.
void blade(const Painter&, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    img.fillRoundRect(0, h * 0.3f, w * 0.22f, h * 0.4f, h * 0.2f, Rgba{110, 70, 30, 255});
    // Whole-pixel rectangles can round down to nothing on a small picture, so the guard keeps at
    // least 2 columns, and the shine further down at least 1 row.
    img.fillRect(int(w * 0.2f), 0, std::max(2, int(w * 0.05f)), int(h), s.colour.scaled(0.6f));
    img.fillPolygon({{w * 0.25f, h * 0.2f},
                     {w * 0.9f, h * 0.2f},
                     {w, h * 0.5f},
                     {w * 0.9f, h * 0.8f},
                     {w * 0.25f, h * 0.8f}},
                    s.colour);
    img.fillRect(int(w * 0.27f), int(h * 0.45f), int(w * 0.6f), std::max(1, int(h * 0.1f)),
                 s.colour.scaled(1.4f));
}

void check(const Painter&, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    img.fillEllipse(w / 2, h / 2, w / 2, h / 2, s.colour);
    img.strokeLine({w * 0.25f, h * 0.5f}, {w * 0.45f, h * 0.72f}, w * 0.12f, kWhite);
    img.strokeLine({w * 0.45f, h * 0.72f}, {w * 0.78f, h * 0.3f}, w * 0.12f, kWhite);
}

void cup(const Painter& p, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    img.fillPolygon(
        {{w * 0.15f, h * 0.08f}, {w * 0.85f, h * 0.08f}, {w * 0.65f, h * 0.6f}, {w * 0.35f, h * 0.6f}},
        s.colour);
    img.fillRect(int(w * 0.44f), int(h * 0.58f), int(w * 0.12f), int(h * 0.2f), s.colour.scaled(0.7f));
    img.fillRoundRect(w * 0.25f, h * 0.78f, w * 0.5f, h * 0.16f, 3, s.colour.scaled(0.6f));
    p.caption(img, s.caption, w * 0.3f, h * 0.12f, w * 0.4f, h * 0.36f, kWhite);
}

void medal(const Painter& p, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    img.fillPolygon({{w * 0.3f, 0}, {w * 0.5f, h * 0.45f}, {w * 0.2f, h * 0.45f}}, Rgba{200, 40, 40, 255});
    img.fillPolygon({{w * 0.7f, 0}, {w * 0.8f, h * 0.45f}, {w * 0.5f, h * 0.45f}}, Rgba{40, 80, 200, 255});
    img.fillEllipse(w / 2, h * 0.64f, w * 0.34f, h * 0.34f, s.colour.scaled(0.6f));
    img.fillEllipse(w / 2, h * 0.64f, w * 0.28f, h * 0.28f, s.colour);
    p.caption(img, s.caption, w * 0.1f, h * 0.5f, w * 0.8f, h * 0.3f, kWhite);
}

void chest(const Painter& p, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    box(img, w * 0.08f, h * 0.4f, w * 0.84f, h * 0.52f, 4, s.colour, 3);
    // The lid is drawn after the body because they overlap between 0.40 and 0.46 of the height;
    // the lock follows, since it lies across that joint.
    box(img, w * 0.05f, h * 0.18f, w * 0.9f, h * 0.28f, 6, s.colour.scaled(1.15f), 3);
    img.fillRoundRect(w * 0.44f, h * 0.36f, w * 0.12f, h * 0.18f, 2, Rgba{250, 210, 60, 255});
    p.caption(img, s.caption, w * 0.15f, h * 0.58f, w * 0.7f, h * 0.3f, kWhite);
}

void wing(const Painter&, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    for (float side : {0.0f, 1.0f}) {
        float cx = side ? w * 0.78f : w * 0.22f;
        img.fillEllipse(cx, h * 0.4f, w * 0.22f, h * 0.3f, s.colour.scaled(0.8f));
        img.fillEllipse(cx, h * 0.45f, w * 0.16f, h * 0.2f, s.colour);
    }
}

void cloud(const Painter&, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    int puffs = std::max(3, int(w / 60));
    // Puffs that cross an edge come back at the other one, so copies side by side join without a seam.
    for (int i = 0; i < puffs; ++i) {
        // Centres are evenly spaced and the radius cycles through three sizes. At width 240 there
        // are 4 puffs, centred at 30, 90, 150 and 210, with radii of 0.28, 0.34, 0.40 and 0.28 of
        // the height.
        float cx = w * (i + 0.5f) / puffs, r = h * (0.28f + 0.12f * ((i * 7) % 3) / 2.0f);
        // Each puff is tried at its own place and one picture width to either side, and drawn
        // where it touches the picture. With w = 240 and h = 100 the first puff spans -6.4 to
        // 66.4; its copy at +240 starts at 233.6 and supplies the piece cut off on the left.
        for (float shift : {-w, 0.0f, w})
            if (cx + shift + r * 1.3f > 0 && cx + shift - r * 1.3f < w)
                img.fillEllipse(cx + shift, h * 0.6f, r * 1.3f, r, s.colour);
    }
}

// A seamless band of hills: every wave has a whole number of periods across the width.
void hills(const Painter&, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    // The caption is not drawn but read as a number that picks the shape of the ridge, so two
    // bands with different numbers differ. Empty or non-numeric text reads as 0.
    int seed = std::atoi(s.caption.c_str());
    Rgba light = s.colour.scaled(1.2f);
    for (int x = 0; x < img.width(); ++x) {
        float t = 2 * kPi * x / w;
        // Seed 4 gives waves of 3 and 5 periods. The periods must stay whole numbers: column w
        // would then have the same ridge as column 0, which is what closes the seam. The two waves
        // add at most 0.26 to either side of 0.35, so the ridge stays between 0.09 and 0.61 of the
        // height.
        float ridge = 0.35f + 0.18f * std::sin(t * (2 + seed % 3) + seed) +
                      0.08f * std::sin(t * (5 + seed % 4) + 1.7f * seed);
        int top = int(h * ridge);
        img.fillRect(x, top, 1, img.height() - top, s.colour);
        img.fillRect(x, top, 1, std::max(2, img.height() / 40), light);
    }
}

void sky(const Painter& p, Image& img, const PaintDesign& s) {
    img.verticalGradient(0, 0, img.width(), img.height(), s.colour.scaled(0.7f), s.colour.scaled(1.5f));
    // Half-width skies are shown twice side by side; one sun (or moon) is enough.
    if (W(img) >= 600)
        img.fillEllipse(W(img) * 0.8f, H(img) * 0.2f, H(img) * 0.08f, H(img) * 0.08f,
                        Rgba{255, 240, 180, 230});
    p.caption(img, s.caption, W(img) * 0.1f, H(img) * 0.02f, W(img) * 0.8f, H(img) * 0.08f,
              kWhite.withAlpha(200));
}

void story(const Painter& p, Image& img, const PaintDesign& s) {
    // Dark enough at the bottom for the start scene's white tip and version over the lower panels.
    img.verticalGradient(0, 0, img.width(), img.height(), s.colour.scaled(0.45f), s.colour.scaled(0.7f));
    // The caption's plate is at the top: the start scene's tip blinks at the bottom of the screen, over
    // the lower panels' bottoms.
    box(img, W(img) * 0.08f, H(img) * 0.08f, W(img) * 0.84f, H(img) * 0.22f, 16, Rgba{250, 240, 215, 255}, 3);
    p.caption(img, s.caption, W(img) * 0.12f, H(img) * 0.11f, W(img) * 0.76f, H(img) * 0.16f, kInk);
}

// Terrain pieces: the caption is the piece (1 left end, 2 middle, 3 right end). The pattern of a middle
// repeats every 40 points, so pieces side by side join without a seam; the ends round off the row.
float pieceEdge(const PaintDesign& s, int x, float w) {
    // Gives the distance still to go to the flat part, counted from 20 at the outermost column
    // down to 1, and 0 elsewhere. For piece 1, x = 0 gives 20, x = 19 gives 1 and x = 20 gives 0;
    // piece 3 is the mirror image, with the extra 1 making its last column count as 0 from the
    // right. Any other caption gives a piece without a rounded end.
    int piece = std::atoi(s.caption.c_str());
    float fromLeft = float(x), fromRight = w - 1 - x;
    if (piece == 1 && fromLeft < 20) return 20 - fromLeft;
    if (piece == 3 && fromRight < 20) return 20 - fromRight;
    return 0;
}

void ground(const Painter&, Image& img, const PaintDesign& s) {
    float w = W(img);
    Rgba dirt = s.colour.scaled(0.75f), grass{88, 170, 60, 255};
    // The row's top edge is 40 points above the collision top, where the ground surface belongs.
    int surface = std::min(40, img.height() / 3);
    for (int x = 0; x < img.width(); ++x) {
        float edge = pieceEdge(s, x, w);
        // Squaring the edge makes a curve that gets steeper towards the end: 20 lowers the ground
        // by 20, 10 by 5 and 1 by 0. A picture 300 high has its surface at 40, one 90 high at 30.
        int top = int(edge * edge / 20.0f) + surface;
        img.fillRect(x, top, 1, img.height() - top, dirt);
        // The speckles depend on x only through x % 40, and on y counted from the picture's top
        // rather than from the ground line, so they match across neighbouring pieces. For instance
        // x = 1, y = 47 gives 7 + 141 = 148 = 4 * 37, a speckle, and so does x = 41.
        for (int y = top; y < img.height(); ++y)
            if (((x % 40) * 7 + y * 3) % 37 == 0) img.fillRect(x, y, 2, 2, dirt.scaled(0.7f));
        // The grass edge waves with a period of 20, which divides the 40 point pattern and so
        // keeps the joins even. Grass is painted after the dirt, covering the speckles in its top
        // strip.
        int blades = top + 12 + int(3 * std::sin(x * 2 * kPi / 20));
        img.fillRect(x, top, 1, std::max(0, blades - top), grass);
    }
}

// A floating slab lies inside its collision rectangle: the row's top edge is 40 points above the
// rectangle's bottom, which is the face a hero runs along upside down.
void slab(const Painter&, Image& img, const PaintDesign& s) {
    float w = W(img);
    for (int x = 0; x < img.width(); ++x) {
        // The inset is shared between top and bottom, so the slab narrows towards its middle line.
        // At the outermost column the edge of 20 gives an inset of 12: on a slab 40 high the fill
        // covers rows 6 to 33, the light edge 6 to 8 and the dark edge 31 to 33.
        int inset = int(pieceEdge(s, x, w) * 0.6f);
        img.fillRect(x, inset / 2, 1, std::max(0, img.height() - inset), s.colour);
        if (x % 40 == 0) img.fillRect(x, 0, 1, img.height(), s.colour.scaled(0.7f));
        img.fillRect(x, inset / 2, 1, 3, s.colour.scaled(1.3f));
        img.fillRect(x, img.height() - inset / 2 - 3, 1, 3, s.colour.scaled(0.6f));
    }
}

void block(const Painter&, Image& img, const PaintDesign& s) {
    float w = W(img), h = H(img);
    box(img, 0, 0, w, h, 8, s.colour, 4);
    img.strokeLine({10, 10}, {w - 10, h - 10}, 4, s.colour.scaled(0.6f));
    img.strokeLine({w - 10, 10}, {10, h - 10}, 4, s.colour.scaled(0.6f));
}

// A page of text a player reads: the caption holds its lines, split by " / ", and its two columns, split
// by " >> ". A line "#Title" is a heading; a line "style:#rrggbb text" has a small picture of that style
// before its text. Lines are drawn at a fixed, readable size, never shrunk to fit.
void page(const Painter& p, Image& img, const PaintDesign& s) {
    constexpr int kLineSize = 15, kHeadingSize = 18, kLine = 21, kIcon = 18, kMargin = 14;
    box(img, 0, 0, W(img), H(img), 14, s.colour, 3);
    const Rgba heading{150, 40, 20, 255};
    const int columnWidth = img.width() / 2;
    int column = 0;
    size_t start = 0;
    // The test is <= so that an empty caption, or one ending in the separator, still gives a last,
    // empty column; find and substr accept a start equal to the size. The loop ends at the break
    // when no separator is left. "a / b >> c" puts a and b in column 0 and c in column 1; the
    // steps of 4 and 3 are the lengths of the two separators.
    while (start <= s.caption.size()) {
        size_t end = s.caption.find(" >> ", start);
        const std::string text = s.caption.substr(start, end == std::string::npos ? end : end - start);
        int y = kMargin - 4;
        size_t from = 0;
        while (from <= text.size()) {
            size_t to = text.find(" / ", from);
            std::string line = text.substr(from, to == std::string::npos ? to : to - from);
            int x = kMargin + column * columnWidth;
            if (!line.empty() && line[0] == '#') {
                p.textLine(img, line.substr(1), x, y, kHeadingSize, heading);
                y += kLine + 4;
            } else {
                size_t colon = line.find(':'), space = line.find(' ');
                // "coin:#ffcc00 Gold" has its colon at 4 and its blank at 12, giving the style
                // "coin" and the seven characters "#ffcc00". In "Note: text" a blank follows the
                // colon, so the line stays plain text. The colon coming before the blank also
                // guarantees that a character follows it.
                if (colon != std::string::npos && space != std::string::npos && colon < space &&
                    line[colon + 1] == '#') {
                    // The icon comes from the same style table through a nested paint() with an
                    // empty caption, so any style name works here and an unknown one shows up as
                    // the magenta box. The text then starts 24 further right.
                    Image icon =
                        p.paint(PaintDesign{kIcon, kIcon, line.substr(0, colon),
                                            Rgba::parse(line.substr(colon + 1, space - colon - 1)), ""});
                    img.draw(icon, x, y + 1);
                    x += kIcon + 6;
                    line = line.substr(space + 1);
                }
                p.textLine(img, line, x, y, kLineSize, kInk);
                y += kLine;
            }
            if (to == std::string::npos) break;
            from = to + 3;
        }
        if (end == std::string::npos) break;
        start = end + 4;
        ++column;
    }
}

// Nothing at all: a picture that only gives its bone a box (the boss's hit box), never seen.
void clear(const Painter&, Image&, const PaintDesign&) {}

}  // namespace

Painter::Painter(TextRenderer& text) : text_(text) {
    // The keys are the words a manifest uses and need not match the function's name: "star" leads
    // to starStyle, as star() only computes corners. A new style needs the shared signature and an
    // entry here; without one, paint() treats its name as unknown.
    styles_ = {{"panel", panel},       {"button", button}, {"round", roundButton}, {"text", textStyle},
               {"textleft", textLeft}, {"page", page},     {"icon", icon},         {"coin", coin},
               {"gem", gem},           {"heart", heart},   {"star", starStyle},    {"shuriken", shuriken},
               {"bar", bar},           {"flat", flat},     {"frame", frame},       {"line", line},
               {"figure", figure},     {"head", head},     {"shadow", shadow},     {"glow", glow},
               {"rays", rays},         {"bolt", bolt},     {"spike", spike},       {"arrow", arrow},
               {"check", check},       {"cup", cup},       {"medal", medal},       {"chest", chest},
               {"wing", wing},         {"cloud", cloud},   {"hills", hills},       {"sky", sky},
               {"story", story},       {"ground", ground}, {"slab", slab},         {"block", block},
               {"blade", blade},       {"clear", clear}};
}

std::vector<std::string> Painter::styleNames() const {
    std::vector<std::string> names;
    // The names come out in alphabetical order, because the map sorts its keys, not in the order
    // of the table.
    for (const auto& entry : styles_) names.push_back(entry.first);
    return names;
}

Image Painter::paint(const PaintDesign& design) const {
    Image img(design.width, design.height);
    auto it = styles_.find(design.style);
    if (it == styles_.end()) {
        img.fill(Rgba{255, 0, 255, 255});
        caption(img, design.style, 0, 0, W(img), H(img), kWhite);
        return img;
    }
    // The Painter passes itself along so that a style can write captions or paint nested pictures.
    // The size is used as given; the limits of parseSize are not checked again here.
    it->second(*this, img, design);
    return img;
}

bool Painter::parseSize(const std::string& text, int& width, int& height) {
    char tail = 0;
    // The extra %c catches trailing text: "64x48" fills two values and passes, "64x48a" fills
    // three and fails, "64" fills one and fails. Signs get through the scan, so "-3x5" is refused
    // only by the range test. Width and height may already be overwritten when the answer is
    // false.
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) != 2) return false;
    return width > 0 && height > 0 && width <= 4096 && height <= 4096;
}

int Painter::textLine(Image& img, const std::string& text, int x, int y, int pointSize, Rgba colour) const {
    Image t = text_.render(text, pointSize, colour);
    // The copy must be taken before the text is drawn, since markText needs the pixels that were
    // under it. It copies the whole picture for every line of text.
    Image plate = img;
    img.draw(t, x, y);
    img.addText(markText(text, pointSize, plate, img, t, x, y));
    return t.width();
}

void Painter::caption(Image& img, const std::string& label, float x, float y, float w, float h,
                      Rgba colour) const {
    // An empty label or a box under 4 in either direction adds neither pixels nor a mark, which
    // lets the styles call this without checking their caption.
    if (label.empty() || w < 4 || h < 4) return;
    // The sum of the channels decides, with half of the scale as the limit: white adds up to 765
    // and gets the dark outline, kInk to 74 and gets the white one. Alpha plays no part.
    Rgba outline = colour.r + colour.g + colour.b > 384 ? kInk : kWhite;
    int border = h >= 24 ? 2 : 1;
    int size = 0;
    Image t = text_.fit(label, int(w), int(h), colour, border, outline, &size);
    // Half of the space left over goes on each side: a text 60 wide in a box 100 wide at x = 10
    // starts at 30.
    int left = int(x + (w - t.width()) / 2), top = int(y + (h - t.height()) / 2);
    Image plate = img;
    img.draw(t, left, top);
    img.addText(markText(label, size, plate, img, t, left, top));
}

// The caption's ink box, whether it lies on the picture's own opaque pixels, and then its contrast
// against them, measured as a screen check measures a label against the screen.
TextMark Painter::markText(const std::string& label, int size, const Image& plate, const Image& drawn,
                           const Image& text, int left, int top) const {
    TextMark mark;
    mark.text = label;
    mark.pointSize = size;
    mark.missing = tern::utf8::charactersWithout(label, [&](char32_t c) {
        GlyphMetrics m;
        // The glyph lookup takes a 16-bit code, so anything above 0xffff is answered with no
        // before the cast; otherwise U+1F600 would be looked up as U+F600, a different character.
        return c <= 0xffff && text_.glyph(static_cast<uint16_t>(c), size, m);
    });
    // The box starts inside out, with its minimum at the far edges and its maximum at -1, so the
    // first visible pixel sets all four sides. If none is found x1 stays below x0 and the mark
    // keeps its default box.
    int x0 = drawn.width(), y0 = drawn.height(), x1 = -1, y1 = -1, ink = 0, onPlate = 0;
    screencheck::ContrastMeter meter;
    for (int ty = 0; ty < text.height(); ++ty)
        for (int tx = 0; tx < text.width(); ++tx) {
            int px = left + tx, py = top + ty;
            // Positions in the text image are shifted into the picture, and those outside it are
            // skipped before the plate is read; a text hanging over the edge is thus measured by
            // its visible part.
            if (text.at(tx, ty).a == 0 || px < 0 || py < 0 || px >= drawn.width() || py >= drawn.height())
                continue;
            x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
            Rgba before = plate.at(px, py), after = drawn.at(px, py);
            meter.add({after.r, after.g, after.b}, {before.r, before.g, before.b});
            // Faint pixels count for the box and the contrast meter but not for the plate test,
            // which looks at the solid part of the text and outline.
            if (text.at(tx, ty).a < 128) continue;
            ++ink;
            if (before.a >= 200) ++onPlate;
        }
    // Both ends of the box are inclusive, hence the + 1: columns 10 to 19 are 10 wide.
    if (x1 >= x0) mark.x = x0, mark.y = y0, mark.width = x1 - x0 + 1, mark.height = y1 - y0 + 1;
    // At least nine tenths of the solid pixels must lie on nearly opaque ones, tested in whole
    // numbers: of 200, 180 pass and 179 do not. Without ink > 0 a text with no solid pixels would
    // pass as 0 >= 0.
    mark.onPlate = ink > 0 && onPlate * 10 >= ink * 9;
    if (mark.onPlate) mark.contrast = meter.ratio();
    return mark;
}

}  // namespace assetgen
