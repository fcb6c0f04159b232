/*
 * Formats a printf-style message and hands it to the installed sink, or to stderr while there is
 * none. Both log overloads gather their arguments and pass them to write(), which does the level
 * filtering and the formatting. The level and the sink are shared by the whole process.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace tern {

namespace {

LogLevel g_level = LogLevel::Info;
LogSink g_sink;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::None:
            break;
    }
    return "";
}

void write(LogLevel level, const char* format, va_list args) {
    // Filtering first spares dropped messages the cost of formatting.
    if (level < g_level) return;
    va_list copy;
    // Measuring uses up a va_list, so it works on a copy and leaves `args` for the real
    // formatting.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) return;
    // One more byte for the terminating zero, which the message leaves out.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    std::string message(buffer.data(), static_cast<size_t>(length));
    if (g_sink) {
        g_sink(level, message);
    } else {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), message.c_str());
    }
}

}  // namespace

void log(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(level, format, args);
    va_end(args);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Info, format, args);
    va_end(args);
}

void setLogLevel(LogLevel level) {
    g_level = level;
}
LogLevel logLevel() {
    return g_level;
}
void setLogSink(LogSink sink) {
    g_sink = std::move(sink);
}

}  // namespace tern
