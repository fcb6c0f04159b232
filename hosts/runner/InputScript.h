#pragma once
// Timed input for the headless host: one event a line, "FRAME verb [args]".

#include <string>
#include <vector>

struct ScriptEvent {
    enum class Kind { Touch, Down, Move, Up, Back, Menu, Text, Return, Dump, Screenshot, Check, Wait };
    long frame = 0;
    Kind kind = Kind::Touch;
    float x = 0, y = 0;     // design points, origin bottom-left
    int finger = 0;         // touches: which finger (a second one touches with 1)
    long milliseconds = 0;  // wait
    std::string file;       // dump and screenshot: the file; check: the prefix of its three files
    std::string text;       // typed text (UTF-8; written in the script as hex bytes)
    int line = 0;
};

class InputScript {
public:
    // Parses the text; on a bad line sets `error` naming the line and returns false. Blank lines and lines
    // starting with '#' are skipped. Events are kept in frame order (stable for equal frames).
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);

    // Events of one frame, in file order.
    std::vector<ScriptEvent> eventsAt(long frame) const;
    const std::vector<ScriptEvent>& events() const { return events_; }
    long lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }
    // The event as a script line, so that a recorded session replays through --script.
    static std::string format(const ScriptEvent& event);

private:
    std::vector<ScriptEvent> events_;
};
