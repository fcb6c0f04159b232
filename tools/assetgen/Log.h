#pragma once
// The tools' one output channel: a line on standard error, prefixed with the tool's name.

namespace assetgen {

void setLogPrefix(const char* prefix);
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace assetgen
