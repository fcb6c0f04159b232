#include "hosts/runner/InputScript.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace {

const std::map<std::string, ScriptEvent::Kind> kVerbs = {
    {"touch", ScriptEvent::Kind::Touch},
    {"down", ScriptEvent::Kind::Down},
    {"move", ScriptEvent::Kind::Move},
    {"up", ScriptEvent::Kind::Up},
    {"back", ScriptEvent::Kind::Back},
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

}  // namespace

bool InputScript::parse(const std::string& text, std::string& error) {
    events_.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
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
        if (needsFile(event.kind) && !(words >> event.file)) return fail("needs a file name");
        if (event.kind == ScriptEvent::Kind::Wait &&
            (!(words >> event.milliseconds) || event.milliseconds < 0 || event.milliseconds > 60000))
            return fail("needs the milliseconds to wait, 0 to 60000");
        std::string extra;
        if (words >> extra) return fail("unexpected '" + extra + "'");
        events_.push_back(event);
    }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read script " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

std::vector<ScriptEvent> InputScript::eventsAt(long frame) const {
    std::vector<ScriptEvent> out;
    auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const ScriptEvent& e, long f) { return e.frame < f; });
    for (; it != events_.end() && it->frame == frame; ++it) out.push_back(*it);
    return out;
}
