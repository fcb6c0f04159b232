// The runner: the game in a desktop window, or headless for tests, checks and benchmarks.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "data/ToolsUtil.h"
#include "data/ZoTime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "hosts/runner/DesktopHost.h"
#include "hosts/runner/DevelopmentOptions.h"
#include "hosts/runner/HeadlessHost.h"
#include "hosts/runner/HostOptions.h"
#include "hosts/runner/InstallLayout.h"
#include "hosts/runner/SceneRegistry.h"
#include "net/NetDataMgr.h"
#include "platform/DataFolderLock.h"

namespace {

namespace fs = std::filesystem;

void configureFiles(const HostOptions& options) {
    tern::FileUtils* files = tern::FileUtils::getInstance();
    std::string assets =
        options.assets.empty() ? InstallLayout::ofRunningProgram().assetPack() : options.assets;
    if (!fs::is_directory(assets))
        tern::log(tern::LogLevel::Warning, "asset pack not found at %s", assets.c_str());
    files->setAssetRoot(assets);
    files->setWritablePath(options.dataDir.empty() ? tern::FileUtils::defaultDataDirectory("runner")
                                                   : options.dataDir);
}

// A fixed clock starts at the given time and moves on with the frames the director has run, so a
// session that runs the same frames meets the same days.
void pinClock(const HostOptions& options) {
    if (!options.clock) return;
    const std::time_t start = *options.clock;
    ZoTime::setClock([start] {
        const unsigned long frames =
            tern::Director::hasInstance() ? tern::Director::getInstance()->getTotalFrames() : 0;
        return start + static_cast<std::time_t>(frames / 60);
    });
}

// A fixed seed makes every later reseeding of the game's generator replay the same draws.
void seedRandom(const HostOptions& options) {
    if (options.seed) {
        ToolsUtil::setFixedRandomSeed(*options.seed);
    } else {
        ToolsUtil::initRandomNumber();
    }
}

// Everything stored is written out and every device closed, whatever the host.
void shutDown() {
    tern::Director::destroyInstance();
    tern::AudioEngine::end();
    tern::UserDefault::destroyInstance(true);
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "runner: %s\n%s", error.c_str(), HostOptions::usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", HostOptions::usage());
        return 0;
    }
    const SceneRegistry scenes = SceneRegistry::runnerScenes();
    if (!options.scene.empty() && !scenes.has(options.scene)) {
        std::string known;
        for (const std::string& name : scenes.names()) known += " " + name;
        std::fprintf(stderr, "runner: unknown scene '%s' (known:%s)\n", options.scene.c_str(), known.c_str());
        return 2;
    }
    if (options.headless) tern::setLogLevel(tern::LogLevel::Warning);
    configureFiles(options);
    // A second game on the folder stops before it reads or writes anything there.
    const std::string dataDir = tern::FileUtils::getInstance()->getWritablePath();
    if (DataFolderLock::acquire(dataDir) == DataFolderLock::State::Busy) {
        std::fprintf(stderr, "runner: the data folder %s is in use by another game\n", dataDir.c_str());
        return 3;
    }
    pinClock(options);
    seedRandom(options);
    DevelopmentOptions::setProfile(options.profileSets);
    if (!options.rankingUrl.empty()) NetDataMgr::getInstance()->setBaseUrl(options.rankingUrl);
    if (!DevelopmentOptions::giveItems(options.gifts, error)) {
        std::fprintf(stderr, "runner: %s\n", error.c_str());
        shutDown();
        return 2;
    }
    int code = options.headless ? runHeadless(options, scenes) : runDesktop(options, scenes);
    shutDown();
    return code;
}
