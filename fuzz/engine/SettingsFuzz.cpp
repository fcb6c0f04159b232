// The settings file as the game starts with it: the engine's store read from disk, then the settings
// flags and the player profile read from the store. Nothing the file held may be lost: a file the store
// refuses is kept aside byte for byte, and one it reads is written back with every entry the game knows.
#include <filesystem>

#include "data/GameConfig.h"
#include "data/UserDataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "fuzz/support/FuzzTarget.h"

namespace {

// The keys of the settings flags and of the profile.
const char* const kKeys[] = {
    "sound",        "music",        "jump",         "firstrun",        "firstplay",        "winlevel",
    "expLevel",     "highestScore", "furthestDist", "selectedItemId",  "scoreAdd",         "lastYear",
    "lastDay",      "rewardDay",    "settleDay",    "randomId",        "isFirst",          "isGuided",
    "weeklyReward", "account",      "weeklyScore",  "weeklyConsume",   "roleId",           "nick",
    "rank_1st",     "rank_2nd",     "rank_3rd",     "weeklyScoreRank", "weeklyFortuneRank"};

void check(bool promise, const std::string& what) {
    if (!promise) fuzz::fail("Settings", what);
}

// The one file the store moved a refused file to.
std::string movedAside(const fuzz::ScratchDir& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().rfind("UserDefault.xml.broken-", 0) == 0) return entry.path();
    return std::string();
}

std::vector<std::string> knownValues(const tern::UserDefault& store) {
    std::vector<std::string> values;
    for (const char* key : kKeys)
        values.push_back(store.hasKey(key) ? "=" + store.getStringForKey(key) : "-");
    return values;
}

}  // namespace

FUZZ_TARGET(Settings) {
    static const fuzz::ScratchDir folder("settings");
    static const bool prepared = [] {
        tern::FileUtils::getInstance()->setWritablePath(folder.path());
        return true;
    }();
    (void)prepared;
    folder.clear();
    const std::string path = folder.file("UserDefault.xml");
    fuzz::writeFile(path, input);

    tern::UserDefault::destroyInstance(false);
    tern::UserDefault* store = tern::UserDefault::getInstance();
    GameConfig::loadGameConfig();
    UserDataManager::sharedUserDataManager()->loadUserData();

    if (!std::filesystem::exists(path)) {
        const std::string aside = movedAside(folder);
        check(!aside.empty(), "a refused settings file vanished");
        check(fuzz::readFile(aside) == input, "a refused settings file was not kept as it was");
        return;
    }
    check(fuzz::readFile(path) == input, "reading the settings changed the file");
    const std::vector<std::string> before = knownValues(*store);
    store->setBoolForKey("fuzz-probe", true);
    check(store->flush(), "the settings could not be written back");
    tern::UserDefault::destroyInstance(false);
    check(knownValues(*tern::UserDefault::getInstance()) == before,
          "writing the settings back changed an entry");
}
