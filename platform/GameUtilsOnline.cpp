// GameUtils' remotely tuned values, read through the analytics bridge.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "data/GameUtils.h"
#include "platform/AnalyticsBridge.h"
#include "platform/PlatformBridge.h"

namespace {

struct FreeText {
    void operator()(char* text) const { std::free(text); }
};
using OwnedText = std::unique_ptr<char, FreeText>;

// The leading integer of a tuned value ("12", " 7 days"); anything unreadable or out of range is 0,
// which callers treat as "not set".
int parseTunedValue(const char* text) {
    if (!text) return 0;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value > INT_MAX || value < INT_MIN) return 0;
    return static_cast<int>(value);
}

int askOnlineValue(const std::string& key) {
    OwnedText text(AnalyticsBridge::getOnlineValue(key));
    return parseTunedValue(text.get());
}

}  // namespace

// A value tuned per distribution channel wins over the value for every channel.
int GameUtils::getOnlineValue(const std::string& key, int defaultValue) {
    OwnedText channel(PlatformBridge::getChannelId());
    const std::string channelId = channel ? channel.get() : "";
    if (!channelId.empty()) {
        const int perChannel = askOnlineValue(key + "_" + channelId);
        if (perChannel > 0) return perChannel;
    }
    const int general = askOnlineValue(key);
    return general > 0 ? general : defaultValue;
}
