// The screen check on small screens made to hold one fault each: every kind of finding is reported on
// the text that has it, and a screen of readable texts gives none.

#include <gtest/gtest.h>

#include "tools/assetgen/BuildContext.h"
#include "tools/assetgen/Painter.h"
#include "tools/screencheck/Contrast.h"
#include "tools/screencheck/ScreenCheck.h"

namespace {

using namespace screencheck;
using nlohmann::json;

// The ground both frames start with, light enough that `kInk` on it passes the contrast check, so
// a test gets a contrast finding only by choosing another ink.
const Rgb kCream{243, 223, 184};
const Rgb kInk{40, 24, 10};

// A made-up screen in the two forms the check compares: `tree` says where nodes lie, `shown` holds
// the pixels with glyphs and `plain` the same pixels without them. Adding a node paints nothing by
// itself, so a test decides separately what the tree claims and what the pixels show.
struct Screen {
    json tree = {{"kind", "Scene"}, {"box", {0, 0, 800, 480}}, {"children", json::array()}};
    Frame shown{800, 480, std::vector<uint8_t>(800 * 480 * 4, 255)};
    // Copies `shown`, so it has to stay declared after it: members are initialised in declaration
    // order.
    Frame plain = shown;
    PictureTexts pictures;

    Screen() {
        paint(shown, {0, 0, 800, 480}, kCream);
        paint(plain, {0, 0, 800, 480}, kCream);
    }

    // Boxes count y upward from the bottom edge while the frame stores its top row first, hence
    // the flip: in a frame 480 high, y = 0 lands in row 479. Alpha is left as it was.
    static void paint(Frame& f, const Box& b, Rgb c) {
        for (int y = int(b.y); y < int(b.top()); ++y)
            for (int x = int(b.x); x < int(b.right()); ++x) {
                // Boxes may reach past the frame, as the label at y = -3 does; those pixels are
                // dropped instead of being written outside the buffer.
                if (x < 0 || y < 0 || x >= f.width || y >= f.height) continue;
                uint8_t* p = &f.rgba[(size_t(f.height - 1 - y) * size_t(f.width) + size_t(x)) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b;
            }
    }

    // A layer of the scene (a screen or a dialog); its nodes are added to it.
    json& layer() {
        tree["children"].push_back(
            {{"kind", "Layer"}, {"box", {0, 0, 800, 480}}, {"children", json::array()}});
        // The reference points into the scene's child array, which may move when it grows: finish
        // with one layer before asking for the next.
        return tree["children"].back();
    }

    // A label whose glyphs (stripes across its line) are drawn in `ink` into the shown frame.
    static json label(const std::string& text, const Box& line, double points = 20, Box box = {}) {
        // Without a box of its own the label is exactly as large as its line, so it cannot be cut
        // by its box.
        if (box.empty()) box = line;
        return {{"kind", "LabelTTF"},       {"text", text},  {"box", {box.x, box.y, box.w, box.h}},
                {"font_size", points},      {"missing", ""}, {"lines", {{line.x, line.y, line.w, line.h}}},
                {"children", json::array()}};
    }

    // Paints `shown` only, which is what sets text apart from ground. Stripes are 2 wide with gaps
    // of 2, so the ground stays visible between them: a line from x = 100 to 180 gets 20 stripes,
    // starting at 101, 105 and so on up to 177.
    void glyphs(const Box& line, Rgb ink = kInk) {
        for (double x = line.x + 1; x + 2 <= line.right(); x += 4)
            paint(shown, {x, line.y + 2, 2, line.h - 4}, ink);
    }

    // The node is copied into the parent, so its children and keys such as "z" or "missing" must
    // be set before this call.
    void add(json& parent, const json& node) { parent["children"].push_back(node); }

    void addLabel(json& parent, const std::string& text, const Box& line, double points = 20, Box box = {},
                  Rgb ink = kInk) {
        add(parent, label(text, line, points, box));
        glyphs(line, ink);
    }

    // An opaque picture drawn over whatever is there, in both frames.
    void opaque(const Box& box, Rgb colour) {
        // Also wipes any stripes already painted under the box; with both frames equal there, no
        // trace of those glyphs is left.
        paint(shown, box, colour);
        paint(plain, box, colour);
    }

    static json sprite(const std::string& frame, const Box& box) {
        return {{"kind", "Sprite"},
                {"frame", frame},
                {"box", {box.x, box.y, box.w, box.h}},
                {"children", json::array()}};
    }

    Report check() const { return checkScreen(tree, shown, plain, pictures); }
};

// Kinds in the order reported, repeats included, so comparing with a single-element list also
// proves that the text was reported just once.
std::vector<std::string> kindsFor(const Report& report, const std::string& text) {
    std::vector<std::string> kinds;
    for (const Finding& f : report.findings)
        if (f.text == text) kinds.push_back(f.kind);
    return kinds;
}

using Kinds = std::vector<std::string>;

TEST(ScreenCheck, ReadableTextsGiveNoFinding) {
    Screen s;
    json& hub = s.layer();
    s.addLabel(hub, "Score", {100, 400, 80, 24});
    s.addLabel(hub, "Best Distance", {100, 360, 120, 16}, 14);
    s.add(hub, Screen::sprite("icon.png", {300, 300, 40, 40}));  // beside the texts, not over them
    Report r = s.check();
    // The message is evaluated only when the expectation fails, so `front()` is never called on an
    // empty list.
    EXPECT_TRUE(r.findings.empty()) << describe(r.findings.front());
    // Guards against a pass by default: no findings would mean little if the labels had not been
    // looked at.
    EXPECT_EQ(r.checked.size(), 2u);
}

TEST(ScreenCheck, TextOverTextAndOverAPictureHoldingText) {
    Screen s;
    json& hub = s.layer();
    s.addLabel(hub, "Best Distance", {100, 300, 140, 24});
    s.addLabel(hub, "12345", {200, 300, 80, 24});  // its value written over its end
    s.pictures["text_magnet.png"] = {{100, 30, 24, 0, 0, 100, 30, false, 0, "", "Magnet"}};
    s.add(hub, Screen::sprite("text_magnet.png", {400, 200, 100, 30}));
    s.glyphs({400, 200, 100, 30});
    s.addLabel(hub, "Flying items longer", {450, 205, 150, 20});
    // Ends at x = 429, one unit before "Buy" starts at 430: the boxes do not touch, yet so small a
    // gap counts as an overlap. "Back" ends at 288, 105 units to the left.
    s.addLabel(hub, "50", {393, 117, 36, 30}, 22);
    s.addLabel(hub, "Buy", {430, 116, 55, 27}, 25);   // one word to a reader: "50Buy"
    s.addLabel(hub, "Back", {217, 121, 71, 23}, 25);  // a button's width away
    Report r = s.check();
    EXPECT_EQ(kindsFor(r, "12345"), Kinds{"overlap"});
    EXPECT_EQ(kindsFor(r, "Flying items longer"), Kinds{"overlap"});
    EXPECT_TRUE(kindsFor(r, "Best Distance").empty());  // reported once, on the text drawn above
    EXPECT_EQ(kindsFor(r, "Buy"), Kinds{"overlap"});
    EXPECT_TRUE(kindsFor(r, "Back").empty());
}

TEST(ScreenCheck, TextCutByTheScreenItsBoxOrItsPanel) {
    Screen s;
    json& hub = s.layer();
    s.addLabel(hub, "Weekly ranking ends in 5 day(s)", {94, -3, 247, 21}, 18);
    // The line runs to x = 560 but its box ends at 500; both are well inside the screen, so only
    // the box cuts it.
    s.addLabel(hub, "A description longer than its box", {300, 300, 260, 20}, 20, {300, 300, 200, 20});
    json list = {{"kind", "ScrollView"},
                 {"box", {0, 0, 200, 200}},
                 {"clip", {0, 0, 200, 200}},
                 {"children", json::array()}};
    // Spans x = 150 to 250 across the list's clip edge at 200, so half of it shows.
    list["children"].push_back(Screen::label("Nickname", {150, 100, 100, 20}));
    s.glyphs({150, 100, 100, 20});
    list["children"].push_back(Screen::label("Scrolled away", {300, 100, 100, 20}));
    s.add(hub, list);
    Report r = s.check();
    EXPECT_EQ(kindsFor(r, "Weekly ranking ends in 5 day(s)"), Kinds{"cut-screen"});
    EXPECT_EQ(kindsFor(r, "A description longer than its box"), Kinds{"cut-box"});
    EXPECT_EQ(kindsFor(r, "Nickname"), Kinds{"cut-panel"});
    EXPECT_TRUE(kindsFor(r, "Scrolled away").empty());  // wholly outside its list: not shown at all
    EXPECT_EQ(r.hidden, 1);
}

TEST(ScreenCheck, TextCoveredByAPictureDrawnAboveIt) {
    Screen s;
    json& shop = s.layer();
    s.addLabel(shop, "Sprint: dash at the start of a run", {100, 100, 200, 16}, 14);
    s.add(shop, Screen::sprite("draw_btn_1.png", {250, 90, 85, 40}));  // the Buy button over its end
    // This makes the text covered: the button's pixels replace the last 50 units of the label's
    // stripes. The glint over "READY" below gets a node but no pixels, so those letters survive
    // and nothing is reported.
    s.opaque({250, 90, 85, 40}, Rgb{63, 163, 77});
    s.addLabel(shop, "READY", {500, 60, 160, 36}, 30);
    s.add(shop, Screen::sprite("shine.png", {600, 50, 60, 90}));  // a glint the letters show through
    s.addLabel(shop, "Under its own icon", {100, 300, 100, 16}, 14);
    json below = Screen::sprite("panel.png", {90, 290, 200, 40});
    below["z"] = -1;  // drawn before its parent, so below the texts
    s.add(shop, below);
    Report r = s.check();
    EXPECT_EQ(kindsFor(r, "Sprint: dash at the start of a run"), Kinds{"covered"});
    EXPECT_TRUE(kindsFor(r, "Under its own icon").empty());
    EXPECT_TRUE(kindsFor(r, "READY").empty());
}

TEST(ScreenCheck, ADialogOverAScreenHidesThatScreensTexts) {
    Screen s;
    json& hub = s.layer();
    s.addLabel(hub, "No connection", {100, 300, 200, 20});
    json& dialog = s.layer();
    // Overlaps only the last 50 units of the label and paints nothing, yet the whole text counts
    // as hidden and not as covered: the dialog's layer decides, not the pixels.
    s.add(dialog, Screen::sprite("alert_bg.png", {250, 250, 300, 100}));
    Report r = s.check();
    EXPECT_TRUE(r.findings.empty());
    EXPECT_EQ(r.hidden, 1);
}

TEST(ScreenCheck, ContrastUnderThreeToOneForLargeTextAndFourAndAHalfBelow) {
    // Text at about 3.5:1 against the cream behind it reads at 18 points and more, not below.
    const Rgb middle{128, 110, 80};
    // Holds the colour between the two limits; outside them "large" and "small" could not get
    // different results.
    ASSERT_GT(contrastRatio(relativeLuminance(middle), relativeLuminance(kCream)), 3.0);
    ASSERT_LT(contrastRatio(relativeLuminance(middle), relativeLuminance(kCream)), 4.5);
    Screen s;
    json& ranking = s.layer();
    s.addLabel(ranking, "cream on cream", {100, 400, 120, 20}, 20, {}, Rgb{250, 236, 205});
    s.addLabel(ranking, "large", {100, 300, 120, 24}, 18, {}, middle);
    s.addLabel(ranking, "small", {100, 200, 120, 16}, 14, {}, middle);
    Report r = s.check();
    EXPECT_EQ(kindsFor(r, "cream on cream"), Kinds{"contrast"});
    EXPECT_TRUE(kindsFor(r, "large").empty());
    EXPECT_EQ(kindsFor(r, "small"), Kinds{"contrast"});
}

TEST(ScreenCheck, OutlinedGlyphsReadByTheirOutline) {
    // White on this green gives about 3.2:1 and the ink about 5.4:1. Averaged over the 60 and 40
    // samples that would be about 4.1, so passing 4.5 needs the outline to count by itself.
    ContrastMeter whiteOnGreenWithInk;
    for (int i = 0; i < 60; ++i) whiteOnGreenWithInk.add({255, 255, 255}, {63, 163, 77});
    for (int i = 0; i < 40; ++i) whiteOnGreenWithInk.add(kInk, {63, 163, 77});
    EXPECT_GT(whiteOnGreenWithInk.ratio(), 4.5);
    ContrastMeter nothingDrawn;
    EXPECT_EQ(nothingDrawn.ratio(), 1.0);
}

TEST(ScreenCheck, FontsUnderTwelvePointsAndPicturesDrawnSmall) {
    Screen s;
    json& hub = s.layer();
    s.addLabel(hub, "Day 1", {100, 300, 40, 12}, 10);
    // The text is 20 points in a picture 40 wide; the sprite below draws it 20 wide, so it reads
    // at 10 points, under the limit of twelve.
    s.pictures["item_badge.png"] = {{40, 40, 20, 10, 10, 20, 20, true, 6.0, "", "HOT"}};
    s.add(hub, Screen::sprite("item_badge.png", {300, 300, 20, 20}));  // drawn at half size: 10 points
    Report r = s.check();
    EXPECT_EQ(kindsFor(r, "Day 1"), Kinds{"small"});
    EXPECT_EQ(kindsFor(r, "HOT"), Kinds{"small"});
}

TEST(ScreenCheck, ACharacterWithoutAGlyph) {
    Screen s;
    json& ranking = s.layer();
    json name = Screen::label("Игрок", {100, 300, 100, 20});
    // `label()` leaves this empty, meaning every character has a glyph; here the whole name lacks
    // them. The stripes are still painted in readable ink, so the missing glyphs are the only
    // finding.
    name["missing"] = "Игрок";
    s.add(ranking, name);
    s.glyphs({100, 300, 100, 20});
    Report r = s.check();
    EXPECT_EQ(kindsFor(r, "Игрок"), Kinds{"glyph"});
}

TEST(ScreenCheck, TheGeneratorMarksTheTextItDrawsWithItsSize) {
    assetgen::TextRenderer text("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    assetgen::Painter painter(text);
    assetgen::Image button = painter.paint({150, 50, "button", assetgen::Rgba::parse("#3fa34d"), "OK"});
    ASSERT_EQ(button.texts().size(), 1u);
    const assetgen::TextMark& ok = button.texts().front();
    EXPECT_EQ(ok.text, "OK");
    EXPECT_GT(ok.pointSize, 12);
    EXPECT_TRUE(ok.onPlate);
    EXPECT_GT(ok.contrast, 3.0);  // white with a dark outline on green
    EXPECT_GT(ok.width, 0);
    EXPECT_LE(ok.x + ok.width, 150);
    assetgen::Image word = painter.paint({120, 36, "text", assetgen::Rgba::parse("#ffffff"), "Magnet"});
    ASSERT_EQ(word.texts().size(), 1u);
    EXPECT_FALSE(word.texts().front().onPlate);  // on transparent pixels: measured on the screen
    EXPECT_TRUE(painter.paint({40, 40, "coin", assetgen::Rgba::parse("#f5c518"), ""}).texts().empty());
    int problems = 0;
    // A round trip: the line the generator writes for a picture must be read back by the check
    // with the same size and text, so the two formats have to change together.
    PictureTexts listed =
        parsePictureTexts(assetgen::textPictureLine("alert_button.png", button, ok), problems);
    EXPECT_EQ(problems, 0);
    ASSERT_EQ(listed["alert_button.png"].size(), 1u);
    EXPECT_EQ(listed["alert_button.png"][0].points, ok.pointSize);
    EXPECT_EQ(listed["alert_button.png"][0].text, "OK");
}

TEST(ScreenCheck, ExemptionsNeedAReasonAndMatchKindScreenAndText) {
    std::string error;
    // Three fields and no reason: the entry is refused, with an empty list and a message in
    // `error`.
    EXPECT_TRUE(parseExemptions("covered | hub | HOT\n", error).empty());
    EXPECT_FALSE(error.empty());
    // Cleared so that the next assertion sees only what the second parse reports.
    error.clear();
    std::vector<Exemption> list =
        parseExemptions("# comment\ncovered | hub | HOT | the badge is meant to sit on the icon\n", error);
    ASSERT_TRUE(error.empty()) << error;
    Finding f{"covered", "Scene/Sprite[0]", "HOT", {}, {}, "", ""};
    // The entry names the screen `hub` and still applies to `hub-shop`, but not to `result`.
    // Changing only the kind afterwards is enough to lose the match.
    EXPECT_NE(exemptionFor(list, "hub-shop", f), nullptr);
    EXPECT_EQ(exemptionFor(list, "result", f), nullptr);
    f.kind = "small";
    EXPECT_EQ(exemptionFor(list, "hub-shop", f), nullptr);
}

}  // namespace
