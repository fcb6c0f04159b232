#pragma once
// Collects the engine's log lines at or above a level while it lives, for tests that check what was said.

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

class LogCapture {
public:
    explicit LogCapture(tern::LogLevel least = tern::LogLevel::Warning) : previous_(tern::logLevel()) {
        if (least < previous_) tern::setLogLevel(least);
        tern::setLogSink([this, least](tern::LogLevel level, const std::string& line) {
            if (level >= least) lines.push_back(line);
        });
    }
    ~LogCapture() {
        tern::setLogSink(nullptr);
        tern::setLogLevel(previous_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool has(const std::string& line) const {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
    bool hasPrefix(const std::string& prefix) const {
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // Every line, one after the other.
    std::string text() const {
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        return all;
    }

    std::vector<std::string> lines;

private:
    tern::LogLevel previous_;
};

}  // namespace testsupport
