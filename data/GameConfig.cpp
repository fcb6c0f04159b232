/*
 * Keeps the settings in static fields, so that reading one never touches the store. loadGameConfig
 * fills the fields from the store; until it runs they hold the same values as a fresh
 * installation. Each later change sets the field first and then writes and flushes the store,
 * flags through storeFlag and the level in setWinLevel, so the two agree without another load.
 */
#include "data/GameConfig.h"

#include "engine/audio/AudioEngine.h"
#include "engine/storage/UserDefault.h"

namespace {
// These strings name the entries already saved on players' devices: with a key renamed, the old
// value is no longer found and the setting falls back to its default.
const char* const kSoundKey = "sound";
const char* const kMusicKey = "music";
const char* const kJumpKey = "jump";
const char* const kFirstRunKey = "firstrun";
const char* const kFirstPlayKey = "firstplay";
const char* const kWinLevelKey = "winlevel";
}  // namespace

bool GameConfig::s_effectOn = true;
bool GameConfig::s_musicOn = true;
bool GameConfig::s_jumpLeft = true;
bool GameConfig::s_firstRun = true;
bool GameConfig::s_firstPlay = true;
int GameConfig::s_winLevel = 0;

void GameConfig::loadGameConfig() {
    tern::UserDefault* store = tern::UserDefault::getInstance();
    s_effectOn = store->getBoolForKey(kSoundKey, true);
    s_musicOn = store->getBoolForKey(kMusicKey, true);
    s_jumpLeft = store->getBoolForKey(kJumpKey, true);
    s_firstRun = store->getBoolForKey(kFirstRunKey, true);
    s_firstPlay = store->getBoolForKey(kFirstPlayKey, true);
    s_winLevel = store->getIntegerForKey(kWinLevelKey, 0);
}

// The caller pairs the key with its field, and nothing checks the pair: a mismatch would show only
// after the next load.
void GameConfig::storeFlag(const char* key, bool& field, bool value) {
    field = value;
    tern::UserDefault* store = tern::UserDefault::getInstance();
    store->setBoolForKey(key, value);
    store->flush();
}

void GameConfig::switchEffectOn() {
    storeFlag(kSoundKey, s_effectOn, true);
}

void GameConfig::switchEffectOff() {
    // The flag goes off before the playing effects are stopped, so GameUtils::playEffect already
    // refuses new ones by then.
    storeFlag(kSoundKey, s_effectOn, false);
    tern::AudioEngine::getInstance()->stopAllEffects();
}

void GameConfig::switchMusicOn() {
    storeFlag(kMusicKey, s_musicOn, true);
}

void GameConfig::switchMusicOff() {
    storeFlag(kMusicKey, s_musicOn, false);
    tern::AudioEngine::getInstance()->stopBackgroundMusic(true);
}

void GameConfig::switchJumpLeft() {
    // One flag holds both sides: true is left, and switchJumpRight stores false under the same
    // key.
    storeFlag(kJumpKey, s_jumpLeft, true);
}

void GameConfig::switchJumpRight() {
    storeFlag(kJumpKey, s_jumpLeft, false);
}

void GameConfig::clearFirstRun() {
    storeFlag(kFirstRunKey, s_firstRun, false);
}

void GameConfig::clearFirsPlay() {
    storeFlag(kFirstPlayKey, s_firstPlay, false);
}

// The level replaces the old one unconditionally, even a higher one; a caller that wants to keep
// the best must compare first.
void GameConfig::setWinLevel(int level) {
    s_winLevel = level;
    tern::UserDefault* store = tern::UserDefault::getInstance();
    store->setIntegerForKey(kWinLevelKey, level);
    store->flush();
}

const char* GameConfig::getFontName() {
    return "fonts/Berlin Sans FB Demi.ttf";
}

const char* GameConfig::getFontNameEx() {
    return getFontName();
}
