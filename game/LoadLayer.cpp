/*
 * Spreads the loading for a run over numbered steps. init builds the screen and requests the first
 * four sheets; after that update hands one number per frame to runStep, which tries sheetOfStep
 * first and then the fixed ranges for chunks, sounds and scene calls. The constants and name
 * tables below form that schedule together, so their ranges must not overlap. Chunks and hero
 * sound names are handed to the GameScene, whose other layers are built at step 204 and whose game
 * starts at step 206. stepName reads the same schedule without loading.
 */
#include "game/LoadLayer.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "data/ResMgr.h"
#include "data/ToolsUtil.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/LabelTTF.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/GameScene.h"

// The index is the step number. An eighth entry would claim step 7 in sheetOfStep and push out the
// first armature unless the later step constants move too.
const char* const LoadLayer::STR_PLIST_FILE[7] = {
    "gamescene/bullets.plist", "gamescene/gamescene.plist", "gamescene/items.plist", "ui/gameui.plist",
    "maps/reward_bg.plist",    "maps/reward-view.plist",    "maps/terrain.plist",
};

const char* const LoadLayer::STR_ARM_FILE[16] = {
    "effect",   "tq-hit",     "osku", "muren", "yanren", "wuren",          "boss",          "light",
    "bigthorn", "smallthorn", "mist", "props", "rage",   "screen-effects", "liehuoranshao", "xitieshi",
};

const char* const LoadLayer::STR_SOUND_FILE[22] = {
    "boss_come.mp3",    "boss_dead.mp3",      "boss_hurt.mp3",
    "boss_leave.mp3",   "enemy_attack.mp3",   "enemy_attack_remote.mp3",
    "enemy_dead.mp3",   "get_gold.mp3",       "get_gold_1.mp3",
    "get_gold_2.mp3",   "get_gold_3.mp3",     "get_gold_4.mp3",
    "get_gold_5.mp3",   "get_heart.mp3",      "get_props.mp3",
    "landing.mp3",      "perfect_attack.mp3", "attack_combo.mp3",
    "enter_awards.mp3", "result.mp3",         "sprint.mp3",
    "thunder.mp3",
};

// The order matters: loadRoleSound puts the hero's id after the first four stems and treats the
// last two as jumps.
const char* const LoadLayer::STR_ROLE_SOUND_STEM[6] = {"attack_", "bullet_break_", "dead_",
                                                       "hurt_",   "jump",          "second_jump"};

namespace {

constexpr int kSheetCount = static_cast<int>(std::size(LoadLayer::STR_PLIST_FILE));
constexpr int kArmatureCount = static_cast<int>(std::size(LoadLayer::STR_ARM_FILE));
constexpr int kSoundCount = static_cast<int>(std::size(LoadLayer::STR_SOUND_FILE));
constexpr int kRoleSoundCount = static_cast<int>(std::size(LoadLayer::STR_ROLE_SOUND_STEM));
constexpr int kFirstArmatureStep = 7;
constexpr int kBackgroundStep = 23;
constexpr int kFarViewStep = 24;
// Chunk k loads at step 24 + k, so steps 25 to 169 give chunks 1 to 145. Steps 170 to 175 load
// nothing.
constexpr int kFirstChunkStep = 25;
constexpr int kLastChunkStep = 169;
// The 22 sounds fill steps 176 to 197 and the six hero sounds 198 to 203, ending right before
// kLoadLayersStep. A longer sound list would run into the hero's range, and runStep tests the
// sounds first.
constexpr int kFirstSoundStep = 176;
constexpr int kFirstRoleSoundStep = 198;
constexpr int kStartStep = 206;
constexpr int kGuideChunks = 9;
// How many steps ahead a sheet is read and its image decoded.
constexpr int kPrefetchSteps = 4;
// The hero's sounds with their own id up to here; the jumps are shared by heroes 0 and 1.
constexpr int kRoleSoundsById = 4;
constexpr int kHeroWithOwnJumps = 2;
const char* const kFont = "Marker Felt";

std::string format(const char* pattern, const char* a, const char* b, const char* c) {
    char text[256];
    std::snprintf(text, sizeof(text), pattern, a, b, c);
    return text;
}

// printf ignores arguments the pattern does not use, so callers with a single number pass zeros
// for the rest. Text beyond 255 characters is cut off.
std::string formatInts(const char* pattern, int a, int b, int c) {
    char text[256];
    std::snprintf(text, sizeof(text), pattern, a, b, c);
    return text;
}

std::string tipKey(int tip) {
    return "lbl_tip_" + std::to_string(tip);
}

void addArmatureFiles(const std::string& name) {
    tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        format("%s/%s%s", "armature", name.c_str(), ".pvr.ccz"),
        format("%s/%s%s", "armature", name.c_str(), ".plist"),
        format("%s/%s%s", "armature", name.c_str(), ".xml"));
}

}  // namespace

LoadLayer* LoadLayer::nodeWithTheGame(GameScene* scene) {
    return tern::createObject<LoadLayer>(scene);
}

// A null scene is refused here because the later steps use gameScene_ without checking it. The
// scene must be stored before addHeroArmature, which asks it for the role.
bool LoadLayer::init(GameScene* scene) {
    if (!tern::Layer::init() || !scene) return false;
    gameScene_ = scene;
    sceneryType_ = scene->getSceneryType();
    addLabels();
    addHeroArmature();
    // Covers steps 0 to 3, which no earlier step can request; from then on runStep(n) requests
    // step n + 4, so each sheet is requested once.
    for (int n = 0; n < kPrefetchSteps; ++n) prefetchSheetOfStep(n);
    scheduleUpdate();
    schedule(&LoadLayer::updateTip, kTipInterval);
    return true;
}

void LoadLayer::addLabels() {
    tern::LabelTTF* title =
        tern::LabelTTF::create(ResMgr::getInstance()->getString("lbl_loading"), kFont, 22);
    title->setAnchorPoint(tern::Point(0.5f, 0.5f));
    title->setPosition(400, 351);
    addChild(title, 1);
    tipNumber_ = ToolsUtil::getRandomInt(1, 13);
    tipLabel_ = tern::LabelTTF::create("", kFont, 18);
    tipLabel_->setAnchorPoint(tern::Point(0.5f, 0.5f));
    tipLabel_->setPosition(400, 134);
    addChild(tipLabel_, 1);
    showTip();
}

void LoadLayer::addHeroArmature() {
    std::string name = ParamManager::getRoleAnimName(gameScene_->getRoleId());
    // The files are registered first because create looks the armature up by name. If it yields
    // nothing, loading goes on without the walking hero.
    addArmatureFiles(name);
    tern::Armature* hero = tern::Armature::create(name);
    if (!hero) return;
    tern::Point offset = ToolsUtil::getNodeOffset(hero, tern::Point(0.5f, 0.5f));
    hero->setPosition(tern::Point(400 - offset.x, 241 - offset.y));
    addChild(hero, 2);
    hero->getAnimation()->play("walk");
}

void LoadLayer::updateTip(float) {
    // Odd tips run up to 19 and go on with 2; even ones run up to 18 and go on with 1.
    tipNumber_ = nextTip(tipNumber_);
    showTip();
}

void LoadLayer::showTip() {
    tipLabel_->setString(ResMgr::getInstance()->getString(tipKey(tipNumber_)));
}

void LoadLayer::update(float) {
    if (step_ >= kStepCount) return;
    // The counter moves on before the step runs, so nothing here touches step_ after the last step
    // has removed this layer.
    runStep(step_++);
}

std::string LoadLayer::sheetOfStep(int n) const {
    if (n < 0) return std::string();
    if (n < kSheetCount) return STR_PLIST_FILE[n];
    // Steps below 7 have already returned, so the index cannot be negative: step 11 gives entry 4,
    // armature/yanren.plist.
    if (n < kFirstArmatureStep + kArmatureCount)
        return std::string("armature/") + STR_ARM_FILE[n - kFirstArmatureStep] + ".plist";
    if (n == kBackgroundStep) return formatInts("maps/bg%d.plist", sceneryType_, 0, 0);
    if (n == kFarViewStep) return formatInts("maps/view%d.plist", sceneryType_, 0, 0);
    return std::string();
}

// The largest sheets take several milliseconds to decode, more than a frame's share on a phone; their
// images are decoded on a worker a few steps ahead, so that the step that loads a sheet finds its
// texture ready. What is loaded and at which step stays the same.
void LoadLayer::prefetchSheetOfStep(int n) {
    std::string sheet = sheetOfStep(n);
    if (!sheet.empty()) tern::SpriteFrameCache::getInstance()->prefetchSpriteFramesWithFile(sheet);
}

// An empty sheet name sends the step on to the other ranges. Armature steps do two things: they
// add the sheet's frames and then register the armature's files.
void LoadLayer::runStep(int n) {
    prefetchSheetOfStep(n + kPrefetchSteps);
    std::string sheet = sheetOfStep(n);
    if (!sheet.empty()) {
        tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        if (n >= kFirstArmatureStep && n < kFirstArmatureStep + kArmatureCount)
            addArmatureFiles(STR_ARM_FILE[n - kFirstArmatureStep]);
    } else if (n >= kFirstChunkStep && n <= kLastChunkStep) {
        loadMapChunk(n - kFarViewStep);
    } else if (n >= kFirstSoundStep && n < kFirstSoundStep + kSoundCount) {
        GameUtils::preloadEffect(STR_SOUND_FILE[n - kFirstSoundStep]);
    } else if (n >= kFirstRoleSoundStep && n < kFirstRoleSoundStep + kRoleSoundCount) {
        loadRoleSound(n - kFirstRoleSoundStep);
    } else if (n == LoadLayer::kLoadLayersStep) {
        gameScene_->loadOtherLayer();
    } else if (n == kStartStep) {
        finish();
    }
}

// Repeats the ranges of runStep, so a change to one must be made in both. Step 36 gives "chunk
// 12", step 205 "nothing", and a number outside the schedule "none".
std::string LoadLayer::stepName(int n) const {
    if (n < 0 || n >= kStepCount) return "none";
    std::string sheet = sheetOfStep(n);
    if (!sheet.empty()) return "sheet " + sheet;
    if (n >= kFirstChunkStep && n <= kLastChunkStep) return "chunk " + std::to_string(n - kFarViewStep);
    if (n >= kFirstSoundStep && n < kFirstSoundStep + kSoundCount)
        return std::string("sound ") + STR_SOUND_FILE[n - kFirstSoundStep];
    if (n >= kFirstRoleSoundStep && n < kFirstRoleSoundStep + kRoleSoundCount)
        return std::string("hero sound ") + STR_ROLE_SOUND_STEM[n - kFirstRoleSoundStep];
    if (n == kLoadLayersStep) return "run layers";
    if (n == kStartStep) return "start";
    return "nothing";
}

// The tutorial has its own nine chunks; a chunk file that cannot be read is left out with a log line.
void LoadLayer::loadMapChunk(int k) {
    bool guide = gameScene_->getIsGuide();
    // In the tutorial steps 34 to 169 therefore pass without loading anything.
    if (guide && k > kGuideChunks) return;
    // Chunk 3 is maps/map0-1-3.tmx in the tutorial and maps/map1-1-3.tmx in a normal run.
    std::string file = formatInts("maps/map%d-%d-%d.tmx", guide ? 0 : 1, 1, k);
    std::string xml = tern::FileUtils::getInstance()->getStringFromFile(file);
    tern::TMXTiledMap* map = xml.empty() ? nullptr : ToolsUtil::initTileMap(xml, "maps");
    if (!map) {
        tern::log(tern::LogLevel::Warning, "load: the chunk %s is missing or unreadable and is left out",
                  file.c_str());
        return;
    }
    // Chunks are appended in ascending order; after one that was left out, the later ones sit one
    // place lower in the list.
    gameScene_->getMapTMX()->addObject(map);
}

void LoadLayer::loadRoleSound(int i) {
    int role = gameScene_->getRoleId();
    const char* stem = STR_ROLE_SOUND_STEM[i];
    std::string name;
    // Hero 1 gets attack_1.mp3 and jump.mp3, hero 2 attack_2.mp3 and jump2.mp3.
    if (i < kRoleSoundsById) {
        name = stem + std::to_string(role) + ".mp3";
    } else {
        name = std::string(stem) + (role == kHeroWithOwnJumps ? "2.mp3" : ".mp3");
    }
    // This is a local copy, so the added name reaches the scene only through setRoleSound.
    std::vector<std::string> sounds = gameScene_->getRoleSound();
    sounds.push_back(name);
    gameScene_->setRoleSound(std::move(sounds));
    GameUtils::preloadEffect(name);
}

void LoadLayer::finish() {
    gameScene_->startGame();
    unscheduleUpdate();
    // Comes last, since leaving the parent may release the final reference to this layer.
    removeFromParent();
}

void LoadLayer::describe(tern::NodeDescription& description) const {
    tern::Layer::describe(description);
    description.kind = "LoadLayer";
}
