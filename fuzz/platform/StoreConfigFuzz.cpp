// The pack's `key = value` settings files, as the game reads them: the inventory's configuration, which
// holds the store secret and so never has its content logged, and the game's own, whose ranking server
// URL the client always makes usable.
#include <algorithm>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "fuzz/support/FuzzTarget.h"
#include "net/NetDataMgr.h"
#include "platform/StoreConfig.h"

namespace {

void check(bool promise, const std::string& what) {
    if (!promise) fuzz::fail("StoreConfig", what);
}

std::string withoutDigits(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }),
               text.end());
    return text;
}

// A malformed line is named by its number, never shown: every line logged is the one message with
// nothing of the file in it, so that the secret cannot leak whatever the file holds.
void readStoreConfig() {
    static const std::string kSkipped = withoutDigits(
        std::string("store config: ") + StoreConfig::kDefaultFile + " line 1 is not `key = value`; skipped");
    std::vector<std::string> lines;
    const tern::LogLevel level = tern::logLevel();
    tern::setLogLevel(tern::LogLevel::Debug);
    tern::setLogSink([&lines](tern::LogLevel, const std::string& line) { lines.push_back(line); });
    StoreConfig config;
    config.load(StoreConfig::kDefaultFile);
    tern::setLogSink(nullptr);
    tern::setLogLevel(level);
    for (const std::string& line : lines)
        check(withoutDigits(line) == kSkipped, "a log line with more than a line number: " + line);
}

void readServerUrl() {
    NetDataMgr::destroyInstance();
    const std::string url = NetDataMgr::getInstance()->getBaseUrl();
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    check(scheme && url.back() != '/' && url.find_first_of(" ?#\r\n\t") == std::string::npos,
          "an unusable ranking server URL: " + url);
    NetDataMgr::destroyInstance();
}

}  // namespace

FUZZ_TARGET(StoreConfig) {
    static const fuzz::ScratchDir assets("storeconfig");
    static const bool prepared = std::filesystem::create_directories(assets.file("config"));
    (void)prepared;
    tern::FileUtils::getInstance()->setAssetRoot(assets.path());
    fuzz::writeFile(assets.file(StoreConfig::kDefaultFile), input);
    fuzz::writeFile(assets.file(NetDataMgr::kConfigFile), input);
    readStoreConfig();
    readServerUrl();
    tern::AutoreleasePool::shared().drain();
}
