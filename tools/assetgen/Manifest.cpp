/*
 * Turns manifest text into lists of fields, where one written line can stand for many. Each raw
 * line is cut into tokens, then its brace ranges are found and a line is made for each combination
 * of their values. In each of these, "$1" and the like are replaced and "a|b" alternatives chosen.
 * Broken lines are logged, counted and skipped, so the rest is still read.
 */
#include "tools/assetgen/Manifest.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/assetgen/Log.h"

namespace assetgen {

namespace {

// Both positions point at the braces themselves: in "a{1..3}" begin is 1 and end is 6.
struct Range {
    size_t field = 0, begin = 0, end = 0;  // the braces' span in the field
    std::vector<std::string> values;
};

// Ranges are listed by field and then from left to right; that order gives them their numbers for
// "$1", "$2" and so on.
bool findRanges(const std::vector<std::string>& fields, std::vector<Range>& ranges) {
    for (size_t f = 0; f < fields.size(); ++f) {
        const std::string& text = fields[f];
        for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
            size_t close = text.find('}', open);
            Range r{f, open, close, {}};
            if (close == std::string::npos ||
                !Manifest::expandRange(text.substr(open + 1, close - open - 1), r.values))
                return false;
            ranges.push_back(r);
        }
    }
    return true;
}

// "$1" is the first range's value. A number without a range stays as written, and so does "$0",
// whose n wraps round to a huge value.
std::string substitute(const std::string& text, const std::vector<std::string>& chosen) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && std::isdigit(uint8_t(text[i + 1]))) {
            size_t n = size_t(text[i + 1] - '1');
            if (n < chosen.size()) {
                out += chosen[n];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The variant wraps round: with "red|blue" and a first range of {1..3} the lines get red, blue and
// red.
std::string pickAlternative(const std::string& text, size_t variant) {
    if (text.find('|') == std::string::npos) return text;
    std::vector<std::string> options;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, '|');) options.push_back(part);
    return options.empty() ? text : options[variant % options.size()];
}

// Builds one line for the given choice of each range's value.
ManifestLine instantiate(const ManifestLine& base, const std::vector<Range>& ranges,
                         const std::vector<size_t>& pick) {
    std::vector<std::string> chosen;
    for (size_t i = 0; i < ranges.size(); ++i) chosen.push_back(ranges[i].values[pick[i]]);
    ManifestLine out = base;
    for (size_t r = ranges.size(); r-- > 0;) {  // right to left keeps earlier offsets valid
        std::string& f = out.fields[ranges[r].field];
        f.replace(ranges[r].begin, ranges[r].end - ranges[r].begin + 1, chosen[r]);
    }
    // The first range alone decides the alternative; without ranges it is the first option.
    size_t variant = ranges.empty() ? 0 : pick[0];
    // Values are put in before the alternatives are split, so an option can contain "$1".
    for (std::string& f : out.fields) f = pickAlternative(substitute(f, chosen), variant);
    return out;
}

// The last range changes fastest: "{1..2} {a,b}" gives 1 a, 1 b, 2 a, 2 b. A line without ranges
// comes out once.
bool expandLine(const ManifestLine& base, std::vector<ManifestLine>& out) {
    std::vector<Range> ranges;
    if (!findRanges(base.fields, ranges)) {
        logLine("%s: broken range, line skipped", base.where().c_str());
        return false;
    }
    std::vector<size_t> pick(ranges.size(), 0);
    while (true) {
        out.push_back(instantiate(base, ranges, pick));
        // Counts up like an odometer: a range that reaches its end goes back to 0 and the one to
        // its left moves on. When i gets to 0 the first range has wrapped too, and the
        // combinations are done.
        size_t i = ranges.size();
        while (i > 0 && ++pick[i - 1] == ranges[i - 1].values.size()) pick[--i] = 0;
        if (i == 0) return true;
    }
}

}  // namespace

// A missing field reads as empty, so callers can ask for optional fields without checking the
// count.
const std::string& ManifestLine::field(size_t i) const {
    static const std::string empty;
    return i < fields.size() ? fields[i] : empty;
}

std::string ManifestLine::rest(size_t first) const {
    std::string out;
    for (size_t i = first; i < fields.size(); ++i) out += (i > first ? " " : "") + fields[i];
    return out;
}

// Takes "1..3" or a list such as "a,b"; a single value without a comma is refused. Numbers are
// written anew, so "01..03" gives 1, 2, 3.
bool Manifest::expandRange(const std::string& inside, std::vector<std::string>& values) {
    values.clear();
    size_t dots = inside.find("..");
    if (dots != std::string::npos) {
        int lo = 0, hi = 0;
        char tail = 0;
        std::string bounds = inside.substr(0, dots) + " " + inside.substr(dots + 2);
        // The %c catches anything after the second number: "1..3x" yields three items and is
        // refused. The limit keeps a typo from producing a flood of lines.
        if (std::sscanf(bounds.c_str(), "%d %d%c", &lo, &hi, &tail) != 2 || hi < lo || hi - lo > 10000)
            return false;
        for (int v = lo; v <= hi; ++v) values.push_back(std::to_string(v));
        return true;
    }
    std::stringstream in(inside);
    for (std::string part; std::getline(in, part, ',');) values.push_back(part);
    return values.size() > 1;
}

// Quotes count only at the start of a field and may hold spaces, "#" or nothing at all; "" gives
// an empty field.
std::vector<std::string> Manifest::tokenize(const std::string& line) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(uint8_t(line[i]))) ++i;
        // A comment starts a line or stands apart; "#rrggbb" colours are fields.
        bool comment =
            line[i] == '#' && (tokens.empty() || i + 1 >= line.size() || std::isspace(uint8_t(line[i + 1])));
        if (i >= line.size() || comment) break;
        std::string token;
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            // A missing closing quote takes the rest of the line.
            if (close == std::string::npos) close = line.size();
            token = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && !std::isspace(uint8_t(line[i]))) token += line[i++];
        }
        tokens.push_back(token);
    }
    return tokens;
}

std::vector<ManifestLine> Manifest::parse(const std::string& text, const std::string& file, int& problems) {
    std::vector<ManifestLine> out;
    std::stringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Blank and comment lines are counted too, so messages give the line's place in the file.
        // Lines made from one range share its number.
        ++number;
        ManifestLine line{file, number, tokenize(raw)};
        if (!line.fields.empty() && !expandLine(line, out)) ++problems;
    }
    return out;
}

// An unreadable file counts as one problem and gives no lines.
std::vector<ManifestLine> Manifest::read(const std::string& path, int& problems) {
    std::ifstream in(path);
    if (!in) {
        logLine("%s: cannot read the manifest", path.c_str());
        ++problems;
        return {};
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), path, problems);
}

}  // namespace assetgen
