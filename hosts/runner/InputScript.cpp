/*
 * Turns script text into a frame-sorted event list and writes single events back out as lines.
 * load hands a file's content to parse, which reads word by word, gives up at the first bad line
 * and sorts once the whole text is accepted. eventsAt relies on that sort for its binary search.
 * The verb table and the needsPoint and needsFile tests serve both parse and format, so the two
 * agree on verbs, points and file names.
 */
#include "hosts/runner/InputScript.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// parse looks a verb up by name and format searches by kind, so a kind without an entry here would
// be written with an empty verb.
const std::map<std::string, ScriptEvent::Kind> kVerbs = {
    {"touch", ScriptEvent::Kind::Touch},
    {"down", ScriptEvent::Kind::Down},
    {"move", ScriptEvent::Kind::Move},
    {"up", ScriptEvent::Kind::Up},
    {"back", ScriptEvent::Kind::Back},
    {"menu", ScriptEvent::Kind::Menu},
    {"text", ScriptEvent::Kind::Text},
    {"return", ScriptEvent::Kind::Return},
    {"dump", ScriptEvent::Kind::Dump},
    {"screenshot", ScriptEvent::Kind::Screenshot},
    {"check", ScriptEvent::Kind::Check},
    {"wait", ScriptEvent::Kind::Wait},
};

bool needsPoint(ScriptEvent::Kind k) {
    return k == ScriptEvent::Kind::Touch || k == ScriptEvent::Kind::Down || k == ScriptEvent::Kind::Move ||
           k == ScriptEvent::Kind::Up;
}

bool needsFile(ScriptEvent::Kind k) {
    return k == ScriptEvent::Kind::Dump || k == ScriptEvent::Kind::Screenshot ||
           k == ScriptEvent::Kind::Check;
}

// Typed text travels as hex bytes, so any UTF-8 (spaces, '#', broken sequences) fits on one line.
bool fromHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = hex.substr(i, 2);
        const long byte = std::strtol(pair.c_str(), &end, 16);
        // strtol stops at the first character that is no hex digit: for "4g" end points at 'g',
        // and the text is refused with out holding the bytes decoded so far.
        if (*end) return false;
        out.push_back(static_cast<char>(byte));
    }
    return true;
}

std::string toHex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    // The bytes must be unsigned: 0xC3 gives the indexes 12 and 3, so "c3", while a negative char
    // shifted right would index before the table.
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

}  // namespace

std::string InputScript::format(const ScriptEvent& event) {
    std::string verb;
    for (const auto& [name, kind] : kVerbs)
        if (kind == event.kind) verb = name;
    std::ostringstream line;
    line << event.frame << ' ' << verb;
    if (needsPoint(event.kind)) {
        line << ' ' << event.x << ' ' << event.y;
        // Finger 0 is the default parse leaves in place, so it is omitted; a touch with finger 1
        // at frame 12 reads "12 touch 400 240 finger 1".
        if (event.finger != 0) line << " finger " << event.finger;
    }
    if (needsFile(event.kind)) line << ' ' << event.file;
    if (event.kind == ScriptEvent::Kind::Text) line << ' ' << toHex(event.text);
    return line.str();
}

bool InputScript::parse(const std::string& text, std::string& error) {
    events_.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the text, starting from 1.
        ++number;
        // '#' starts a comment, at the start of a line or after an event.
        const std::string text = line.substr(0, line.find('#'));
        std::istringstream words(text);
        std::string first;
        if (!(words >> first)) continue;
        // Drops the events already accepted, so a failed parse leaves an empty script rather than
        // its first half.
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(number) + ": " + why + ": '" + line + "'";
            events_.clear();
            return false;
        };
        ScriptEvent event;
        event.line = number;
        char* end = nullptr;
        event.frame = std::strtol(first.c_str(), &end, 10);
        if (*end || event.frame < 0) return fail("the frame must be a whole number >= 0");
        std::string verb;
        if (!(words >> verb) || !kVerbs.count(verb)) return fail("unknown or missing event");
        event.kind = kVerbs.at(verb);
        if (needsPoint(event.kind) && !(words >> event.x >> event.y)) return fail("needs X and Y");
        // "finger N" after the point: a second finger touches with 1.
        if (needsPoint(event.kind) && words >> std::ws && words.peek() == 'f') {
            std::string word;
            words >> word;
            if (word != "finger" || !(words >> event.finger) || event.finger < 0 || event.finger > 9)
                return fail("needs 'finger N' with N from 0 to 9");
        }
        std::string hex;
        if (event.kind == ScriptEvent::Kind::Text && (!(words >> hex) || !fromHex(hex, event.text)))
            return fail("needs the text as hex bytes");
        if (needsFile(event.kind) && !(words >> event.file)) return fail("needs a file name");
        if (event.kind == ScriptEvent::Kind::Wait &&
            (!(words >> event.milliseconds) || event.milliseconds < 0 || event.milliseconds > 60000))
            return fail("needs the milliseconds to wait, 0 to 60000");
        std::string extra;
        // Reached after the verb has taken its own arguments, so a leftover word is an error: "5
        // back 1" fails on '1'.
        if (words >> extra) return fail("unexpected '" + extra + "'");
        events_.push_back(event);
    }
    // Stability keeps a down before its up when both name the same frame.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        // Returns before parse runs, so events from an earlier load stay in place here, unlike
        // after a bad line.
        error = "cannot read script " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

std::vector<ScriptEvent> InputScript::eventsAt(long frame) const {
    std::vector<ScriptEvent> out;
    // Finds the first event not before the frame. With events at 3, 5, 5 and 9, frame 5 yields
    // two, and frame 4 also lands on the first 5 but yields none.
    auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const ScriptEvent& e, long f) { return e.frame < f; });
    for (; it != events_.end() && it->frame == frame; ++it) out.push_back(*it);
    return out;
}
