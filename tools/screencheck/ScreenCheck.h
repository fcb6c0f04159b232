#pragma once
// The screen check: for every text a player can see on one frame (labels, and the texts the asset
// generator drew into pictures), whether it can be read. It looks at the frame's node tree (with each
// node's box on the 800 × 480 screen), the frame as drawn and the same frame drawn with the texts hidden.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace screencheck {

// Design points, origin bottom-left.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double top() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
};
Box intersection(const Box& a, const Box& b);
bool contains(const Box& outer, const Box& inner, double slack);

// One text of a picture, from the generator's text-pictures.txt.
struct PictureText {
    int pictureWidth = 0, pictureHeight = 0;
    int points = 0;
    int x = 0, y = 0, w = 0, h = 0;  // pixels of the picture, origin top-left
    bool onPlate = false;
    double contrast = 0;
    std::string missing;
    std::string text;
};
using PictureTexts = std::map<std::string, std::vector<PictureText>>;
// Reads the list; bad lines are counted in `problems`.
PictureTexts parsePictureTexts(const std::string& content, int& problems);

// The frame as a picture: 800 × 480 RGBA, top row first.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

struct Finding {
    std::string kind;  // overlap, cut-screen, cut-box, cut-panel, covered, contrast, small, glyph
    std::string path;
    std::string text;
    Box box;
    Box other;
    std::string otherPath;
    std::string detail;
};

// What was checked of one text, for the tool's report.
struct CheckedText {
    std::string path;
    std::string text;
    Box box;
    double points = 0;
    double contrast = 0;
};

struct Report {
    std::vector<CheckedText> checked;
    std::vector<Finding> findings;
    int hidden = 0;  // texts left out: fully under a panel drawn above them, or outside their clip
};

// Kinds of findings and their minimums.
constexpr double kMinPoints = 12;
constexpr double kLargePoints = 18;
constexpr double kLargeContrast = 3.0;
constexpr double kContrast = 4.5;

Report checkScreen(const nlohmann::json& tree, const Frame& shown, const Frame& withoutText,
                   const PictureTexts& pictures);

// An exemption: a finding of `kind` on a text that reads `text`, on screens whose name contains
// `screen` ("*": any), for `reason`. A line of the file: kind | screen | text | reason.
struct Exemption {
    std::string kind, screen, text, reason;
};
std::vector<Exemption> parseExemptions(const std::string& content, std::string& error);
const Exemption* exemptionFor(const std::vector<Exemption>& exemptions, const std::string& screen,
                              const Finding& finding);

std::string describe(const Finding& finding);

}  // namespace screencheck
