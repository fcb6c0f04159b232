// screencheck: whether every text of a frame can be read.
//   screencheck --assets DIR [--exemptions FILE] [--quiet] PREFIX...
// Each PREFIX names the three files the runner's "check" script event writes of one frame:
// PREFIX.json (the node tree), PREFIX.png (the frame) and PREFIX.notext.png (the frame without texts).
// It prints what it checked and every finding; exit status 1 on any finding not exempted, 2 when an
// input cannot be read.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sprites/ImageDecoder.h"
#include "tools/screencheck/ScreenCheck.h"

using namespace screencheck;

namespace {

// On failure the output keeps what it held, so callers have to test the result.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool readFrame(const std::string& path, Frame& frame) {
    tern::DecodedImage image = tern::ImageDecoder::decode(path);
    // A picture without pixels is refused even when the decoder gives no error text.
    if (!image.error.empty() || image.rgba.empty()) {
        std::fprintf(stderr, "screencheck: %s: %s\n", path.c_str(), image.error.c_str());
        return false;
    }
    frame = {image.width, image.height, std::move(image.rgba)};
    return true;
}

// "out/shots/menu" becomes "menu", the name that exemptions are matched against and that starts
// each printed finding.
std::string screenName(const std::string& prefix) {
    size_t slash = prefix.find_last_of('/');
    return slash == std::string::npos ? prefix : prefix.substr(slash + 1);
}

struct Options {
    std::string assets;
    std::string exemptions;
    bool quiet = false;
    std::vector<std::string> prefixes;
};

// Options and prefixes may come in any order. False means a wrong command line, which includes a
// missing asset folder or an empty list of prefixes.
bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // When the option is the last argument it has no value; it then falls through to the test
        // for unknown options and is refused.
        if (arg == "--assets" && i + 1 < argc)
            o.assets = argv[++i];
        else if (arg == "--exemptions" && i + 1 < argc)
            o.exemptions = argv[++i];
        else if (arg == "--quiet")
            o.quiet = true;
        else if (arg.rfind("--", 0) == 0)
            return false;
        else
            o.prefixes.push_back(arg);
    }
    return !o.assets.empty() && !o.prefixes.empty();
}

// The findings of one screen not exempted; -1 when its files cannot be read.
int checkOne(const std::string& prefix, const PictureTexts& pictures,
             const std::vector<Exemption>& exemptions, bool quiet) {
    std::string treeText;
    Frame shown, withoutText;
    if (!readFile(prefix + ".json", treeText)) {
        std::fprintf(stderr, "screencheck: cannot read %s.json\n", prefix.c_str());
        return -1;
    }
    if (!readFrame(prefix + ".png", shown) || !readFrame(prefix + ".notext.png", withoutText)) return -1;
    // The last argument turns exceptions off, so text that is not JSON comes back as a discarded
    // value for the test below.
    nlohmann::json tree = nlohmann::json::parse(treeText, nullptr, false);
    if (tree.is_discarded()) {
        std::fprintf(stderr, "screencheck: %s.json is not JSON\n", prefix.c_str());
        return -1;
    }
    std::string screen = screenName(prefix);
    Report report = checkScreen(tree, shown, withoutText, pictures);
    // Quiet silences the list of checked texts; findings, exempt or not, are still printed.
    if (!quiet)
        for (const CheckedText& t : report.checked)
            std::printf("  checked %s \"%s\" [%.0f %.0f %.0f %.0f] %.1f pt, contrast %.2f:1\n",
                        t.path.c_str(), t.text.c_str(), t.box.x, t.box.y, t.box.w, t.box.h, t.points,
                        t.contrast);
    int open = 0;
    for (const Finding& f : report.findings) {
        const Exemption* e = exemptionFor(exemptions, screen, f);
        // An exempted finding is printed with its reason but not counted, so it does not affect
        // the exit status.
        if (e) {
            std::printf("  exempt  %s: %s (%s)\n", screen.c_str(), describe(f).c_str(), e->reason.c_str());
            continue;
        }
        std::printf("FINDING %s: %s\n", screen.c_str(), describe(f).c_str());
        ++open;
    }
    std::printf("%s: %zu texts checked, %d hidden under panels or clipped away, %d finding(s)\n",
                screen.c_str(), report.checked.size(), report.hidden, open);
    return open;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArgs(argc, argv, options)) {
        std::fprintf(stderr, "usage: screencheck --assets DIR [--exemptions FILE] [--quiet] PREFIX...\n");
        return 2;
    }
    std::string listText;
    if (!readFile(options.assets + "/text-pictures.txt", listText)) {
        std::fprintf(stderr, "screencheck: %s has no text-pictures.txt\n", options.assets.c_str());
        return 2;
    }
    int problems = 0;
    PictureTexts pictures = parsePictureTexts(listText, problems);
    // Stops at bad lines instead of going on without them, since a text missing from the list
    // would go unchecked and the frame could pass.
    if (problems > 0) {
        std::fprintf(stderr, "screencheck: %d bad line(s) in text-pictures.txt\n", problems);
        return 2;
    }
    std::vector<Exemption> exemptions;
    std::string exemptionText, error;
    // Without the option the list stays empty and each finding counts.
    if (!options.exemptions.empty()) {
        if (!readFile(options.exemptions, exemptionText)) {
            std::fprintf(stderr, "screencheck: cannot read %s\n", options.exemptions.c_str());
            return 2;
        }
        exemptions = parseExemptions(exemptionText, error);
        if (!error.empty()) {
            std::fprintf(stderr, "screencheck: %s\n", error.c_str());
            return 2;
        }
    }
    int findings = 0;
    for (const std::string& prefix : options.prefixes) {
        int n = checkOne(prefix, pictures, exemptions, options.quiet);
        // An unreadable screen ends the run at once with 2, whatever was found before it; the
        // prefixes after it are not checked.
        if (n < 0) return 2;
        findings += n;
    }
    std::printf("screencheck: %zu screen(s), %d finding(s)\n", options.prefixes.size(), findings);
    // The count is reduced to 1 because an exit status commonly keeps just the low eight bits, and
    // 256 findings would otherwise read as 0.
    return findings > 0 ? 1 : 0;
}
