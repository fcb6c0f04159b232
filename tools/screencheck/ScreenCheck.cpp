/*
 * Decides for the texts of one frame whether they can be read and turns what is wrong into
 * findings. checkScreen lets ScreenReader walk the node tree, numbering nodes in draw order and
 * collecting texts and possible covers along with their layers. Checker then drops the texts that
 * are out of sight and tests the rest one by one and in pairs, comparing the frame's pixels with
 * those of the frame without texts. The draw order number links the two steps: the higher one lies
 * on top. The two list parsers supply the picture texts and the exemptions that callers match
 * against the findings.
 */
#include "tools/screencheck/ScreenCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "tools/screencheck/Contrast.h"

namespace screencheck {

namespace {

// Boxes of texts that touch or graze by this much (design points) still read.
constexpr double kSlack = 1.0;

// Where a node is drawn: the clipping panels around it, its ancestors, and the layer it belongs to (the
// nearest node around it that spans the whole screen, as a screen or a dialog over it does).
struct Place {
    // Each of these limits what shows: a text has to overlap every one of them to count as seen.
    std::vector<Box> clips;
    std::vector<std::string> ancestors;
    std::string layer;
};

// A label or one text of a picture, brought to the same form so that Checker can treat both alike.
// Positions and sizes are in design points.
struct TextItem {
    std::string path;
    std::string text;
    Box ink;  // where its glyphs lie
    std::vector<Box> lines;
    Box own;             // its own box: the label's box or the picture's
    bool boxed = false;  // the label was given a box to fit in
    double points = 0;
    // Characters without a glyph; when not empty, the text gets a "glyph" finding.
    std::string missing;
    bool onPlate = false;
    // Used in place of a pixel measurement when onPlate is set.
    double plateContrast = 0;
    Place place;
    // The number of the node that draws the text; several texts of one picture share it.
    int order = 0;
};

// A node whose drawing may hide texts with a lower order.
struct Cover {
    std::string path;
    Box box;
    int order = 0;
    std::string layer;
};

// A missing or malformed box becomes the zero box, which counts as empty.
Box boxOf(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 4) return {};
    return {value[0].get<double>(), value[1].get<double>(), value[2].get<double>(), value[3].get<double>()};
}

// Needs at least one box, since it starts from the first; addLabel turns away labels without lines
// before calling it.
Box unionOf(const std::vector<Box>& boxes) {
    Box out = boxes.front();
    for (const Box& b : boxes) {
        double x0 = std::min(out.x, b.x), y0 = std::min(out.y, b.y);
        double x1 = std::max(out.right(), b.right()), y1 = std::max(out.top(), b.top());
        out = {x0, y0, x1 - x0, y1 - y0};
    }
    return out;
}

// A text field of a node; anything else (a game object may report a number under a name) reads as
// empty, or as `fallback`.
std::string field(const nlohmann::json& node, const char* key, const std::string& fallback = {}) {
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// The counterpart of field() for numbers: a missing key or a value of another type gives the
// fallback.
double number(const nlohmann::json& node, const char* key, double fallback) {
    auto it = node.find(key);
    return it != node.end() && it->is_number() ? it->get<double>() : fallback;
}

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Walks the tree in draw order (children below zero first, then the node, then the others), collecting
// the texts and what may cover them.
class ScreenReader {
public:
    ScreenReader(const PictureTexts& pictures, const Box& screen) : pictures_(pictures), screen_(screen) {}

    // The place is taken by value, so what a node adds to it reaches its own subtree but not its
    // siblings.
    void read(const nlohmann::json& node, const std::string& path, Place place) {
        // Returning here drops the whole subtree, so hidden nodes add no texts or covers and take
        // no order number. A node that gives no shown_opacity counts as opaque.
        if (!!(node.contains("visible") && node["visible"].is_boolean() && !node["visible"].get<bool>()) ||
            number(node, "shown_opacity", 255) == 0)
            return;
        // Set before the copy for the children is made, so the node's own drawing belongs to the
        // layer it opens.
        if (isLayer(node)) place.layer = path;
        const nlohmann::json& children =
            node.contains("children") ? node["children"] : nlohmann::json::array();
        // The children get the node as an ancestor and its clip as a limit; the node itself is
        // drawn with the place it was given, outside its own clip.
        Place inside = place;
        inside.ancestors.push_back(path);
        if (node.contains("clip")) inside.clips.push_back(boxOf(node["clip"]));
        size_t i = 0;
        // Relies on the children being listed by rising z: the first one at zero or above ends
        // this loop, and the rest are drawn after the node.
        for (; i < children.size() && number(children[i], "z", 0) < 0; ++i)
            read(children[i], childPath(path, children[i], i), inside);
        drawSelf(node, path, place);
        for (; i < children.size(); ++i) read(children[i], childPath(path, children[i], i), inside);
    }

    std::vector<TextItem> texts;
    std::vector<Cover> covers;

private:
    // Holding in both directions means the box matches the screen to within a point on each side.
    // Pictures, menus and labels are ruled out, so a full-screen background sprite stays in the
    // layer of the screen around it instead of opening one of its own.
    bool isLayer(const nlohmann::json& node) const {
        std::string kind = field(node, "kind");
        if (kind == "Menu" || kind == "Sprite" || kind == "Scale9Sprite" || node.contains("lines"))
            return false;
        return contains(boxOf(node.value("box", nlohmann::json())), screen_, kSlack) &&
               contains(screen_, boxOf(node.value("box", nlohmann::json())), kSlack);
    }

    // A second child of kind Sprite with tag 7 under "Scene" becomes "Scene/Sprite#7[1]". The
    // index keeps siblings apart, which lets the checks tell nodes from one another by path alone.
    // A tag of -1 stands for none and is left out.
    static std::string childPath(const std::string& parent, const nlohmann::json& child, size_t index) {
        std::string step = field(child, "kind", "Node");
        int tag = static_cast<int>(number(child, "tag", -1));
        if (tag != -1) step += "#" + std::to_string(tag);
        return parent + "/" + step + "[" + std::to_string(index) + "]";
    }

    void drawSelf(const nlohmann::json& node, const std::string& path, const Place& place) {
        // Taken when the node is drawn, between its children below zero and the others, so the
        // numbers follow the draw order and not the depth in the tree.
        int order = next_++;
        std::string kind = field(node, "kind");
        Box box = boxOf(node.value("box", nlohmann::json()));
        if (node.contains("lines")) {
            addLabel(node, path, box, place, order);
            return;
        }
        bool picture = kind == "Sprite" || kind == "Scale9Sprite";
        // Labels have returned by now, so a text does not act as a cover; checkPair deals with
        // text over text.
        if (picture || kind == "LayerColor" || kind == "ProgressTimer")
            if (!box.empty()) covers.push_back({path, box, order, place.layer});
        if (!picture) return;
        // Pictures are looked up by frame name; one that is not in the list has no texts to check.
        auto it = pictures_.find(field(node, "frame"));
        if (it == pictures_.end()) return;
        for (const PictureText& t : it->second) addPictureText(t, path, box, place, order);
    }

    void addLabel(const nlohmann::json& node, const std::string& path, const Box& box, const Place& place,
                  int order) {
        TextItem item;
        item.text = field(node, "text");
        for (const auto& line : node["lines"]) item.lines.push_back(boxOf(line));
        if (blank(item.text) || item.lines.empty()) return;
        item.path = path;
        item.ink = unionOf(item.lines);
        item.own = box;
        // Other kinds of label are not held to their own box, so they cannot get a "cut-box"
        // finding.
        item.boxed = field(node, "kind") == "LabelTTF";
        item.points = number(node, "font_size", 0.0);
        item.missing = field(node, "missing");
        item.place = place;
        item.order = order;
        texts.push_back(item);
    }

    // Places a text given in picture pixels on the screen, following the size at which the picture
    // is drawn. An empty box or a picture size of zero is turned away first, as the scale divides
    // by that size.
    void addPictureText(const PictureText& t, const std::string& path, const Box& box, const Place& place,
                        int order) {
        if (box.empty() || t.pictureWidth <= 0 || t.pictureHeight <= 0 || blank(t.text)) return;
        double sx = box.w / t.pictureWidth, sy = box.h / t.pictureHeight;
        TextItem item;
        item.path = path;
        item.text = t.text;
        // Picture rows count down from the top and screen points up from the bottom, so the lower
        // edge is measured from the box's top. For a 200 x 100 picture drawn in the box 100, 50,
        // 100, 50 both scales are 0.5, and a text at 20, 10 of 60 x 30 pixels lands at 110, 80
        // with 30 x 15 points.
        item.ink = {box.x + t.x * sx, box.top() - (t.y + t.h) * sy, t.w * sx, t.h * sy};
        item.lines = {item.ink};
        item.own = box;
        // Letters shrink with the picture: 24 points in a picture drawn at half height count as
        // 12.
        item.points = t.points * sy;
        item.missing = t.missing;
        item.onPlate = t.onPlate;
        item.plateContrast = t.contrast;
        item.place = place;
        item.order = order;
        texts.push_back(item);
    }

    // Held by reference, so the list has to outlive the reader.
    const PictureTexts& pictures_;
    Box screen_;
    int next_ = 0;
};

bool isAncestor(const TextItem& text, const std::string& path) {
    const std::vector<std::string>& above = text.place.ancestors;
    return std::find(above.begin(), above.end(), path) != above.end();
}

// Boxes that share a strip of a point or less in either direction do not count as overlapping.
bool overlaps(const Box& a, const Box& b) {
    Box i = intersection(a, b);
    return i.w > kSlack && i.h > kSlack;
}

// Feeds the meter the pixels of the text that are within the screen and its clips, once with and
// once without the texts. When nothing is left to measure, or the two frames differ in size, the
// result is 1, the lowest contrast there is, which is then reported as a finding.
double measureContrast(const TextItem& text, const Frame& shown, const Frame& withoutText) {
    if (text.onPlate) return text.plateContrast;
    ContrastMeter meter;
    Box area = intersection(text.ink, {0, 0, double(shown.width), double(shown.height)});
    for (const Box& clip : text.place.clips) area = intersection(area, clip);
    if (area.empty() || shown.rgba.size() != withoutText.rgba.size()) return 1.0;
    // Rounding outwards takes in pixels the box covers in part. The area already lies within the
    // frame, so the rounded edges stay inside it too.
    int x0 = int(std::floor(area.x)), x1 = int(std::ceil(area.right()));
    int y0 = int(std::floor(area.y)), y1 = int(std::ceil(area.top()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // The frame stores its top row first while y counts from the bottom. In an 800 x 480
            // frame, x 3 and y 10 lie in row 469, at byte (469 * 800 + 3) * 4 = 1500812.
            size_t at = (size_t(shown.height - 1 - y) * size_t(shown.width) + size_t(x)) * 4;
            const uint8_t* a = &shown.rgba[at];
            const uint8_t* b = &withoutText.rgba[at];
            meter.add({a[0], a[1], a[2]}, {b[0], b[1], b[2]});
        }
    return meter.ratio();
}

class Checker {
public:
    Checker(const ScreenReader& screen, const Frame& shown, const Frame& withoutText, Report& report)
        : screen_(screen), shown_(shown), withoutText_(withoutText), report_(report) {}

    // Texts out of sight are counted and dropped first, so they cannot clash with the ones a
    // player sees, such as a screen's labels beneath a dialog. The pointers stay valid because the
    // reader's list no longer changes.
    void run() {
        std::vector<const TextItem*> seen;
        for (const TextItem& text : screen_.texts)
            if (isSeen(text))
                seen.push_back(&text);
            else
                ++report_.hidden;
        for (const TextItem* text : seen) checkOne(*text);
        for (size_t i = 0; i < seen.size(); ++i)
            for (size_t j = i + 1; j < seen.size(); ++j) checkPair(*seen[i], *seen[j]);
    }

private:
    // Texts a player is not meant to read are left out: one wholly off the screen (a panel slid away),
    // wholly outside the panel that clips it (a list's rows scrolled away), wholly under a picture drawn
    // above it, or under any picture of a layer drawn over its own (a dialog over a screen).
    bool isSeen(const TextItem& text) const {
        if (!overlaps(text.ink, {0, 0, double(shown_.width), double(shown_.height)})) return false;
        for (const Box& clip : text.place.clips)
            if (!overlaps(text.ink, clip)) return false;
        for (const Cover& cover : screen_.covers) {
            // A picture and the texts in it share one order number, so the test for "not later"
            // also keeps a picture from hiding its own text. Ancestors are passed over too, so a
            // button's face does not hide its caption.
            if (cover.order <= text.order || isAncestor(text, cover.path)) continue;
            if (contains(cover.box, text.ink, kSlack)) return false;
            if (cover.layer != text.place.layer && overlaps(cover.box, text.ink)) return false;
        }
        return true;
    }

    struct Changed {
        double pixels = 0, area = 0;
    };

    // Pixels of the box the texts changed, and the box's pixels.
    Changed changed(const Box& box) const {
        Box area = intersection(box, {0, 0, double(shown_.width), double(shown_.height)});
        if (area.empty() || shown_.rgba.size() != withoutText_.rgba.size()) return {};
        int x0 = int(std::floor(area.x)), x1 = int(std::ceil(area.right()));
        int y0 = int(std::floor(area.y)), y1 = int(std::ceil(area.top()));
        Changed out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                size_t at = (size_t(shown_.height - 1 - y) * size_t(shown_.width) + size_t(x)) * 4;
                // Compares red, green and blue but not alpha. The slightest difference counts,
                // where ContrastMeter ignores very small ones.
                out.pixels += std::memcmp(&shown_.rgba[at], &withoutText_.rgba[at], 3) != 0;
                out.area += 1;
            }
        return out;
    }

    static double share(const Changed& c) { return c.area > 0 ? c.pixels / c.area : 0; }

    // A picture over part of a text covers it when the glyphs show there far less than in the rest of
    // the same lines (a glint over letters leaves them readable); a picture across the whole text's
    // width, when it also takes two fifths of its height. A sliver over the lines' empty top or bottom
    // covers nothing.
    bool covers(const Cover& cover, const TextItem& text) const {
        // Pictures of other layers need no test here: one that overlaps the text from above has
        // already made isSeen drop it.
        if (cover.order <= text.order || isAncestor(text, cover.path) || cover.path == text.path ||
            cover.layer != text.place.layer)
            return false;
        Box common = intersection(cover.box, text.ink);
        // With an ink box 30 points high, the picture has to reach more than 6 points into it.
        if (common.w <= kSlack || common.h <= std::max(kSlack, 0.2 * text.ink.h)) return false;
        // For a text on a plate the overlap alone decides, without counting pixels.
        if (text.onPlate) return true;
        Changed under = changed(common);
        // Across the full width nothing is left beside the picture to compare with, so the measure
        // is the whole text. With 30 of 100 pixels changed there, fewer than 15 of 100 may show
        // under the picture for it to count as covering.
        if (common.w >= text.ink.w - kSlack)
            return common.h >= 0.4 * text.ink.h && share(under) < 0.5 * share(changed(text.ink));
        // Takes the same rows over the text's full width and subtracts the part under the picture.
        // If the band has 240 of 1000 pixels changed and the covered part 20 of 400, the rest has
        // 220 of 600, about 0.37; the 0.05 under the picture is less than half of that, so the
        // text is covered.
        Changed band = changed({text.ink.x, common.y, text.ink.w, common.h});
        Changed beside{band.pixels - under.pixels, band.area - under.area};
        return share(under) < 0.5 * share(beside);
    }

    void add(const TextItem& text, const std::string& kind, const Box& other, const std::string& otherPath,
             const std::string& detail) {
        report_.findings.push_back({kind, text.path, text.text, text.ink, other, otherPath, detail});
    }

    // The tests do not exclude one another: one text can gain several findings, with one for each
    // clip that cuts it and each picture that covers it.
    void checkOne(const TextItem& text) {
        Box screen{0, 0, double(shown_.width), double(shown_.height)};
        if (!contains(screen, text.ink, 0.5))
            add(text, "cut-screen", screen, "", "out of the 800 x 480 screen");
        if (text.boxed)
            for (const Box& line : text.lines)
                if (!contains(text.own, line, kSlack)) {
                    add(text, "cut-box", text.own, text.path, "a line runs out of the label's own box");
                    // One line that runs out is enough; further lines would repeat the finding.
                    break;
                }
        for (const Box& clip : text.place.clips)
            if (!contains(clip, text.ink, kSlack))
                add(text, "cut-panel", clip, "", "cut by the panel that clips it");
        for (const Cover& cover : screen_.covers)
            if (covers(cover, text)) add(text, "covered", cover.box, cover.path, "a picture drawn above it");
        double contrast = measureContrast(text, shown_, withoutText_);
        // Large letters need less contrast: at 20 points a contrast of 3.6 passes, at 16 points it
        // falls short of 4.5.
        double needed = text.points >= kLargePoints ? kLargeContrast : kContrast;
        char detail[96];
        if (contrast < needed) {
            std::snprintf(detail, sizeof detail, "contrast %.2f:1 under %.1f:1 at %.1f points", contrast,
                          needed, text.points);
            add(text, "contrast", {}, "", detail);
        }
        if (text.points < kMinPoints) {
            std::snprintf(detail, sizeof detail, "%.1f points, under %.0f", text.points, kMinPoints);
            add(text, "small", {}, "", detail);
        }
        if (!text.missing.empty()) add(text, "glyph", {}, "", "no glyph for \"" + text.missing + "\"");
        // Recorded whether or not the text had findings, so the list shows what was looked at.
        report_.checked.push_back({text.path, text.text, text.ink, text.points, contrast});
    }

    // The text drawn later lies over the other. Line boxes hold the font's whole line height, so two
    // lines that graze by a fifth of the lower one's height do not touch in ink. Two texts side by side
    // on one line with less than a fifth of their size between them run together ("50Buy").
    void checkPair(const TextItem& a, const TextItem& b) {
        // Texts within one picture share its path and are not compared with each other.
        if (a.path == b.path) return;
        const TextItem& above = a.order > b.order ? a : b;
        const TextItem& below = a.order > b.order ? b : a;
        Box common = intersection(a.ink, b.ink);
        double lower = std::min(a.ink.h, b.ink.h);
        // For ink boxes 20 points high, sharing 4 points of height passes and 5 is reported,
        // provided they also share more than a point of width.
        if (common.w > kSlack && common.h > std::max(kSlack, 0.2 * lower)) {
            add(above, "overlap", below.ink, below.path, "over the text \"" + below.text + "\"");
            return;
        }
        // Two texts count as being on one line when they share at least half of the lower one's
        // height. With 20-point texts, one ending at x 120 and the next starting at 123 leave a
        // gap of 3, less than the 4 needed, and are reported.
        double sharedHeight = std::min(a.ink.top(), b.ink.top()) - std::max(a.ink.y, b.ink.y);
        double gap = std::max(a.ink.x, b.ink.x) - std::min(a.ink.right(), b.ink.right());
        if (sharedHeight >= 0.5 * lower && gap < 0.2 * std::min(a.points, b.points))
            add(above, "overlap", below.ink, below.path, "runs into the text \"" + below.text + "\"");
    }

    const ScreenReader& screen_;
    const Frame& shown_;
    const Frame& withoutText_;
    Report& report_;
};

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    // A string of nothing but blanks has no first character to keep and gives an empty result.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string boxText(const Box& b) {
    char out[96];
    std::snprintf(out, sizeof out, "[%.0f %.0f %.0f %.0f]", b.x, b.y, b.w, b.h);
    return out;
}

}  // namespace

// Boxes that merely touch have no common area and give the zero box, so callers can test the
// result with empty().
Box intersection(const Box& a, const Box& b) {
    double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    double x1 = std::min(a.right(), b.right()), y1 = std::min(a.top(), b.top());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(const Box& outer, const Box& inner, double slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.right() <= outer.right() + slack && inner.top() <= outer.top() + slack;
}

// Each line holds twelve fields separated by tabs, the first being the frame name that drawSelf
// looks up. Empty lines and lines starting with # are skipped; a line that cannot be used is
// counted and the rest are still read.
PictureTexts parsePictureTexts(const std::string& content, int& problems) {
    PictureTexts out;
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
        // getline yields no cell after a final tab, so a line whose text is empty arrives with
        // eleven.
        if (f.size() == 11) f.emplace_back();  // an empty text is the last field missing
        if (f.size() != 12) {
            ++problems;
            continue;
        }
        try {
            // The values fill PictureText in the order its members are declared, so a change to
            // that order has to be matched here and in the list.
            PictureText t{std::stoi(f[1]),
                          std::stoi(f[2]),
                          std::stoi(f[3]),
                          std::stoi(f[4]),
                          std::stoi(f[5]),
                          std::stoi(f[6]),
                          std::stoi(f[7]),
                          f[8] == "plate",
                          std::stod(f[9]),
                          f[10],
                          f[11]};
            out[f[0]].push_back(t);
        } catch (const std::exception&) {
            // stoi and stod throw on text that is no number or is out of range. The entry is built
            // before it is stored, so a bad line leaves nothing behind.
            ++problems;
        }
    }
    return out;
}

Report checkScreen(const nlohmann::json& tree, const Frame& shown, const Frame& withoutText,
                   const PictureTexts& pictures) {
    ScreenReader reader(pictures, {0, 0, double(shown.width), double(shown.height)});
    // A tree that is not an object leaves the reader without texts, and the report comes out
    // empty.
    if (tree.is_object()) reader.read(tree, field(tree, "kind", "Scene"), {});
    Report report;
    Checker(reader, shown, withoutText, report).run();
    return report;
}

// The first bad line empties the result and sets the error, so a caller has to look at the error
// to tell this from a file without exemptions.
std::vector<Exemption> parseExemptions(const std::string& content, std::string& error) {
    std::vector<Exemption> out;
    std::istringstream lines(content);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the number in the message is the line's
        // place in the file.
        ++number;
        if (trim(line).empty() || trim(line)[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '|');) f.push_back(trim(cell));
        // A bar inside the text would make a fifth field and is refused. The reason is required
        // like the other three.
        if (f.size() != 4 || f[0].empty() || f[1].empty() || f[2].empty() || f[3].empty()) {
            error = "exemptions line " + std::to_string(number) + ": expected kind | screen | text | reason";
            return {};
        }
        out.push_back({f[0], f[1], f[2], f[3]});
    }
    return out;
}

// Kind and text have to match exactly, the screen name in part: "shop" matches "shop-full". The
// first match in file order is returned, as a pointer into the list that is valid while the list
// is unchanged.
const Exemption* exemptionFor(const std::vector<Exemption>& exemptions, const std::string& screen,
                              const Finding& finding) {
    for (const Exemption& e : exemptions)
        if (e.kind == finding.kind && e.text == finding.text &&
            (e.screen == "*" || screen.find(e.screen) != std::string::npos))
            return &e;
    return nullptr;
}

std::string describe(const Finding& f) {
    std::string out = f.kind + " " + f.path + " \"" + f.text + "\" " + boxText(f.box);
    // Contrast, size and glyph findings have no second box, and a cut by the label's own box names
    // the same node twice; both are left out of the line.
    if (!f.other.empty()) out += " against " + boxText(f.other);
    if (!f.otherPath.empty() && f.otherPath != f.path) out += " " + f.otherPath;
    return out + ": " + f.detail;
}

}  // namespace screencheck
