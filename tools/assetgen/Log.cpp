/*
 * Writes prefixed lines to standard error, one thread at a time.
 */
#include "tools/assetgen/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace assetgen {

namespace {
const char* g_prefix = "assetgen";
std::mutex g_mutex;  // the sound encoders report from several threads
}  // namespace

// Keeps the pointer, not a copy, so the text must outlive later logging.
void setLogPrefix(const char* prefix) {
    g_prefix = prefix;
}

void logLine(const char* format, ...) {
    // Held over the separate writes, so that lines from different threads do not mix.
    std::lock_guard<std::mutex> lock(g_mutex);
    std::fprintf(stderr, "%s: ", g_prefix);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

}  // namespace assetgen
