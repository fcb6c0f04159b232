// Pictures and movements as the generator makes them: every style draws something inside its box, and
// every motion gives key frames the engine accepts at any movement length.

#include <gtest/gtest.h>

#include "engine/armature/SkeletonParser.h"
#include "tools/assetgen/Motions.h"
#include "tools/assetgen/Painter.h"

namespace {

using namespace assetgen;

// Paints pictures and counts their opaque pixels, then fills movements with each motion's keys and
// passes the written skeleton XML to the engine's parser. The two tests that draw open kFont first
// and skip when it cannot be opened, so a machine without the font reports them as skipped, not
// failed. Size parsing and motions need no font. The motion test gathers its movements in one
// armature, so a single parse judges them together.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Alpha is the fourth byte of a pixel, so the walk starts at 3 and steps by 4. A faint edge pixel
// with alpha 1 counts as much as a solid one.
int opaquePixels(const Image& img) {
    int n = 0;
    for (size_t i = 3; i < img.pixels().size(); i += 4) n += img.pixels()[i] > 0;
    return n;
}

TEST(Painter, EveryStyleDrawsAVisiblePictureOfTheRequestedSize) {
    TextRenderer text(kFont);
    if (!text.isOpen()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    Painter painter(text);
    ASSERT_GE(painter.styleNames().size(), 30u);
    for (const std::string& style : painter.styleNames())
        for (auto [w, h] : {std::pair<int, int>{80, 60}, {12, 40}, {200, 24}}) {
            Image img = painter.paint(PaintDesign{w, h, style, Rgba{200, 80, 40, 255}, "2"});
            EXPECT_EQ(img.width(), w) << style;
            EXPECT_EQ(img.height(), h) << style;
            // "clear" is the one style drawn empty on purpose: a box only (the boss's hit box).
            if (style == "clear")
                EXPECT_EQ(opaquePixels(img), 0) << "a clear picture shows nothing";
            else
                EXPECT_GT(opaquePixels(img), w * h / 50)
                    << style << " " << w << "x" << h << " is (nearly) empty";
        }
}

// The help page draws each of its lines at one readable size in its column, a heading above them, and a
// small picture before a line that names one; a second column starts at the picture's middle.
TEST(Painter, APageDrawsItsLinesInTwoColumns) {
    TextRenderer text(kFont);
    if (!text.isOpen()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    Painter painter(text);
    const Rgba ground{251, 243, 224, 255};
    Image one = painter.paint(PaintDesign{400, 200, "page", ground, "#Title / first line"});
    Image two =
        painter.paint(PaintDesign{400, 200, "page", ground, "#Title / first line >> coin:#f5c518 Coins"});
    auto inkRight = [](const Image& img) {
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = img.width() / 2 + 10; x < img.width() - 10; ++x) {
                Rgba p = img.at(x, y);
                if (p.r + p.g + p.b < 300 || (p.r > 200 && p.g > 150 && p.b < 80)) ++dark;
            }
        return dark;
    };
    EXPECT_EQ(inkRight(one), 0) << "one column leaves the right half to the ground";
    EXPECT_GT(inkRight(two), 50) << "the second column's picture and text";
}

TEST(Painter, CaptionsAreDrawnAndAnUnknownStyleShowsItsName) {
    TextRenderer text(kFont);
    if (!text.isOpen()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    Painter painter(text);
    // The two designs differ in the caption alone, so pixels found in the second come from its
    // letters.
    Image empty = painter.paint(PaintDesign{120, 40, "text", Rgba{255, 255, 255, 255}, ""});
    Image word = painter.paint(PaintDesign{120, 40, "text", Rgba{255, 255, 255, 255}, "Continue"});
    EXPECT_EQ(opaquePixels(empty), 0);
    EXPECT_GT(opaquePixels(word), 200);
    Image unknown = painter.paint(PaintDesign{60, 30, "no-such-style", Rgba{}, ""});
    Rgba corner = unknown.at(0, 0);
    EXPECT_EQ(corner.r, 255);
    EXPECT_EQ(corner.g, 0);
    EXPECT_EQ(corner.b, 255);
}

TEST(Painter, SizesAreParsedStrictly) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // Besides malformed text, a zero side and a side of 5000 are refused, so parsing also enforces
    // a range.
    const Case cases[] = {{"64x48", true, 64, 48}, {"1x1", true, 1, 1},      {"0x5", false, 0, 0},
                          {"64x", false, 0, 0},    {"64x48px", false, 0, 0}, {"5000x2", false, 0, 0}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(Painter::parseSize(c.text, w, h), c.ok) << c.text;
        // What a refused text leaves in w and h is not part of the contract tested here.
        if (c.ok) {
            EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h)) << c.text;
        }
    }
}

// The engine rejects a whole skeleton whose keys are out of order or outside the movement, so every
// motion must hold up for very short movements too.
TEST(Motions, EveryMotionGivesOrderedKeysInsideTheMovementAndParsesInTheEngine) {
    ArmatureDef a;
    a.name = "probe";
    for (const char* bone : {"body", "head", "weapon", "fx"})
        a.bones.push_back(BoneDef{bone, "", 0, 0, 0, 0, -1, {}});
    // Display 0 is the picture added on the next line.
    a.bones[0].restDisplay = 0;
    a.bones[0].displays.push_back(DisplayDef{"probe.png"});
    for (const std::string& motion : Motions::names())
        for (int duration : {2, 3, 7, 60})
            for (float facing : {1.0f, -1.0f}) {
                MovementDef m;
                // Motion, length and direction make the name distinct, as in "swing-7l", and tell
                // a failure message which combination broke.
                m.name = motion + "-" + std::to_string(duration) + (facing > 0 ? "r" : "l");
                m.duration = duration;
                Motions::apply(motion, m, facing);
                ASSERT_FALSE(m.tracks.empty()) << m.name;
                for (const auto& [bone, keys] : m.tracks) {
                    ASSERT_FALSE(keys.empty()) << m.name;
                    EXPECT_EQ(keys.front().frame, 0) << m.name;
                    // The last key lies on frame duration itself, not duration - 1. A movement of
                    // length 2 therefore has room for three keys at most, on frames 0, 1 and 2.
                    EXPECT_EQ(keys.back().frame, duration) << m.name << " " << bone;
                    for (size_t i = 1; i < keys.size(); ++i)
                        EXPECT_LT(keys[i - 1].frame, keys[i].frame) << m.name;
                }
                a.movements.push_back(m);
            }
    auto data = tern::SkeletonParser::parse(SkeletonXml::write(a), "probe");
    ASSERT_NE(data, nullptr);
    // A parser that dropped a movement but still returned a skeleton would be caught here.
    EXPECT_EQ(data->movements.size(), a.movements.size());
}

TEST(Motions, LeftFacingFiguresMirrorRotationsAndOffsets) {
    MovementDef right, left;
    right.duration = left.duration = 20;
    Motions::apply("swing", right, 1.0f);
    Motions::apply("swing", left, -1.0f);
    const std::vector<KeyDef>& r = right.track("weapon");
    const std::vector<KeyDef>& l = left.track("weapon");
    // Must stop the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(r.size(), l.size());
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_FLOAT_EQ(l[i].rotation, -r[i].rotation);
        EXPECT_FLOAT_EQ(l[i].x, -r[i].x);
        // Mirroring left to right turns the sign of rotation and x but keeps height.
        EXPECT_FLOAT_EQ(l[i].y, r[i].y);
    }
}

}  // namespace
