// The runner's input script: what a parse promises the headless host that plays it frame by frame.
#include <cmath>

#include "fuzz/support/FuzzTarget.h"
#include "hosts/runner/InputScript.h"

namespace {

void check(bool promise, const std::string& what) {
    if (!promise) fuzz::fail("InputScript", what);
}

void checkEvents(const InputScript& script) {
    // A reference into the script, so the script has to outlive the whole walk.
    const std::vector<ScriptEvent>& events = script.events();
    for (size_t i = 0; i < events.size(); ++i) {
        const ScriptEvent& event = events[i];
        check(event.frame >= 0, "an event before the first frame");
        check(std::isfinite(event.x) && std::isfinite(event.y), "a touch at no point");
        check(i == 0 || events[i - 1].frame <= event.frame, "events out of frame order");
        // Only the first event of each frame goes on to the lookup: for frames 3, 3 and 5 the
        // host's query is made at the first 3 and at 5. The order check above is what makes equal
        // frames neighbours.
        if (i > 0 && events[i - 1].frame == event.frame) continue;
        // The host asks frame by frame; a frame's events come in file order.
        const std::vector<ScriptEvent> frame = script.eventsAt(event.frame);
        // After the skip above, event is the first of its frame, so the lookup has to start with
        // the same line.
        check(!frame.empty() && frame.front().line == event.line, "a frame that misses its first event");
        for (size_t k = 1; k < frame.size(); ++k)
            check(frame[k - 1].line < frame[k].line, "a frame out of file order");
    }
    // The events are known to be in frame order by now, so the last one holds the highest frame; a
    // script without events answers -1.
    check(script.lastFrame() == (events.empty() ? -1 : events.back().frame), "a wrong last frame");
}

}  // namespace

FUZZ_TARGET(InputScript) {
    InputScript script;
    std::string error;
    if (script.parse(input, error)) {
        check(error.empty(), "an error reported with a parse that succeeded");
        checkEvents(script);
    } else {
        check(script.events().empty(), "events kept from a script that was refused");
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        check(error.rfind("script line ", 0) == 0, "a refusal that names no line: " + error);
    }
}
