// The pack's `key = value` settings files, as the game reads them: the inventory's configuration, whose
// secret is never logged, and the game's own, whose ranking server URL the client always makes usable.
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "fuzz/support/FuzzTarget.h"
#include "net/NetDataMgr.h"
#include "platform/StoreConfig.h"

namespace {

// Shorter secrets could match a line number by chance.
constexpr size_t kLeastCheckedSecret = 8;

void check(bool promise, const std::string& what) {
    if (!promise) fuzz::fail("StoreConfig", what);
}

void readStoreConfig() {
    std::vector<std::string> lines;
    const tern::LogLevel level = tern::logLevel();
    tern::setLogLevel(tern::LogLevel::Debug);
    tern::setLogSink([&lines](tern::LogLevel, const std::string& line) { lines.push_back(line); });
    StoreConfig config;
    config.load(StoreConfig::kDefaultFile);
    const std::string secret = config.getStoreSecret();
    tern::setLogSink(nullptr);
    tern::setLogLevel(level);
    if (secret.size() < kLeastCheckedSecret) return;
    for (const std::string& line : lines)
        check(line.find(secret) == std::string::npos, "the secret was logged");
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
