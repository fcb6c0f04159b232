#pragma once
// The engine's one log function: every message of the engine and the game goes through it.

#include <functional>
#include <string>

namespace tern {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

// printf-style message at a level; messages below the current threshold are dropped.
void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Shorthand for an Info message.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

void setLogLevel(LogLevel level);
LogLevel logLevel();

// Replaces where messages go (standard error by default); tests capture them with this.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

}  // namespace tern
