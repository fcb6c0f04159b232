#pragma once
// Timed input for the headless host: one event a line, "FRAME verb [args]".

#include <string>
#include <vector>

struct ScriptEvent {
    enum class Kind { Touch, Down, Move, Up, Back, Dump, Screenshot, Check, Wait };
    long frame = 0;
    Kind kind = Kind::Touch;
    float x = 0, y = 0;     // design points, origin bottom-left
    long milliseconds = 0;  // wait
    std::string file;       // dump and screenshot: the file; check: the prefix of its three files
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

private:
    std::vector<ScriptEvent> events_;
};
