#include "game/GameLayer.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "data/ToolsUtil.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/input/MenuItem.h"
#include "engine/sprites/ParallaxNode.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/GameScene.h"
#include "game/ItemBase.h"
#include "game/ItemFactory.h"
#include "game/SceneryNode.h"
#include "game/actors/Player.h"
#include "game/actors/RoleBase.h"
#include "platform/AnalyticsBridge.h"
#include "platform/InventoryService.h"
#include "ui/run/EffectLayer.h"
#include "ui/run/HudLayer.h"

namespace {

constexpr int kStartSprintKind = 1;
// The start sprint's row value is metres: 60 points make a metre, the sprint runs 1250 points a second.
constexpr float kPointsPerMetre = 60;
constexpr float kSprintPointsPerSecond = 1250;
constexpr float kSprintGoodSeconds = 72.0f;
const char* const kSprintGood = "itemid_good_sprint_2";
constexpr int kBandMetres = 500;
constexpr int kSubtitleZ = 4;
constexpr int kFlyBonusSmall = 4;
constexpr int kFlyBonusLarge = 106;
constexpr int kFlyBobs = 100;
constexpr float kFlyEndHeight = 380;

}  // namespace

GameLayer* GameLayer::nodeWithTheGame(GameScene* scene) {
    return tern::createObject<GameLayer>(scene);
}

bool GameLayer::init(GameScene* scene) {
    if (!tern::Layer::init() || !scene) return false;
    m_GameScene = scene;
    m_HudLayer = scene->getHudLayer();
    m_EffectLayer = scene->getEffectLayer();
    mapTMX = scene->getMapTMX();
    createLists();
    initMap();
    Hero = Player::nodeWithTheGame(this);
    if (!Hero) return false;
    addChild(Hero, kHeroZ);
    grantStartBonus();
    scheduleUpdate();
    return true;
}

// Every list exists before the first chunk is populated.
void GameLayer::createLists() {
    GameItems = tern::Array::create();
    ItemFactory::getInstance()->initFactory(this);
    PlayerBullets = tern::Array::create();
    EnemyBullets = tern::Array::create();
    Obstacles = tern::Array::create();
    GuideItems = tern::Array::create();
    ForbidItems = tern::Array::create();
    EndItems = tern::Array::create();
    EnemyArr = tern::Array::create();
}

GameLayer::~GameLayer() {
    // Every run starts with a fresh item pool.
    ItemFactory::deleteInstance();
}

// A start-sprint bonus carries the hero its distance at sprint speed; otherwise a sprint good, outside
// the tutorial, gives a 72-second sprint and is spent.
void GameLayer::grantStartBonus() {
    const _RandomItem* bonus = ParamManager::getRandomItemInfo(m_GameScene->getRandomId());
    if (bonus && bonus->kind == kStartSprintKind) {
        float seconds = static_cast<float>(bonus->value) * kPointsPerMetre / kSprintPointsPerSecond;
        Hero->doReleaseItemSkill(Player::kSprintItem, seconds);
        return;
    }
    InventoryService* inventory = InventoryService::getInstance();
    if (inventory->getItemBalance(kSprintGood) == 0 || m_GameScene->getIsGuide()) return;
    Hero->doReleaseItemSkill(Player::kSprintItem, kSprintGoodSeconds);
    inventory->takeItem(kSprintGood, 1);
}

void GameLayer::update(float dt) {
    updateMap(dt);
    if (m_HudLayer) m_HudLayer->updateDist(Hero->getPositionX());
    if (isStreaming() && terrain) terrain->updateProtect(protectEndX);
}

// The world scrolls by the hero's step; a hero that fell behind drifts back at a third of its step,
// unless a wall holds it, in which case the scroll carries it left.
void GameLayer::updateMap(float) {
    float step = Hero->getXSpeed();
    float layerX = getPositionX();
    float heroX = Hero->getPositionX();
    setPositionX(layerX - step);
    int state = Hero->getRunState();
    bool blocked = state == Player::Blocked || state == Player::RunHandBlocked;
    if (!blocked && getPositionX() + heroX < kHeroScreenX) Hero->setPositionX(heroX + step * kCatchUpShare);
    if (!isStreaming() || !terrain) return;
    if (terrain->isNeedAddMap()) addMap(mapIndex + 1);
    if (terrain->isNeedRemoveMap()) removeMap(0);
}

void GameLayer::pauseGame() {
    ToolsUtil::pauseNodeAndChildren(this);
    if (m_HudLayer) m_HudLayer->pauseRoleSkill();
    IsPause = true;
}

void GameLayer::resumeGame() {
    ToolsUtil::resumeNodeAndChildren(this);
    if (m_HudLayer) m_HudLayer->resumeRoleSkill();
    IsPause = false;
}

std::string GameLayer::deadPosBand(float heroX) {
    int band = static_cast<int>(heroX / kPointsPerMetre / kBandMetres);
    char text[48];
    std::snprintf(text, sizeof(text), "%d-%d", band * kBandMetres, (band + 1) * kBandMetres);
    return text;
}

// One revival per run: the second death goes straight to the end of the run.
void GameLayer::doPlayerDead() {
    pauseGame();
    AnalyticsBridge::addCustomEvent("dead_pos", deadPosBand(Hero->getPositionX()));
    if (!m_HudLayer) return;
    if (ReviveTimes > 0) {
        m_HudLayer->menuOnReliveCancel();
    } else {
        m_HudLayer->popReliveDialog();
    }
}

void GameLayer::doPlayerRelive() {
    ReviveTimes += 1;
    Hero->doResetRoleSkill();
    Hero->doRelive();
    resumeGame();
}

void GameLayer::doBossDead() {
    setIsBossDead(true);
    intoRewardMap();
}

namespace {

enum class GuideButton { Jump, Attack, Skill };

struct GuideStep {
    GuideButton button;
    bool show;       // made visible as well as pressable
    int finger;      // the HUD's pointing target
    int text;        // the instruction shown
    bool textFirst;  // the instruction appears before the finger
};

// What each tutorial marker teaches: which button it opens up and where the finger points.
const GuideStep kGuideSteps[] = {
    {GuideButton::Jump, true, 1, 1, false},   {GuideButton::Jump, false, 1, 2, false},
    {GuideButton::Jump, false, 1, 3, false},  {GuideButton::Jump, false, 1, 4, false},
    {GuideButton::Jump, false, 1, 5, false},  {GuideButton::Jump, false, 1, 6, false},
    {GuideButton::Attack, true, 2, 7, false}, {GuideButton::Attack, true, 2, 8, false},
    {GuideButton::Skill, true, 3, 9, false},  {GuideButton::Attack, false, 2, 10, true},
};
constexpr int kGuideStepCount = static_cast<int>(sizeof(kGuideSteps) / sizeof(kGuideSteps[0]));

tern::MenuItemSprite* guideButton(HudLayer* hud, GuideButton button) {
    switch (button) {
        case GuideButton::Jump:
            return hud->getBtnJump();
        case GuideButton::Attack:
            return hud->getBtnAttack();
        case GuideButton::Skill:
            return hud->getBtnSkill();
    }
    return nullptr;
}

void setEnabled(tern::MenuItem* item, bool enabled) {
    if (item) item->setEnabled(enabled);
}

}  // namespace

void GameLayer::startGuideByIndex(int index) {
    GuideIndex = index;
    pauseGame();
    if (!m_HudLayer) return;
    setEnabled(m_HudLayer->getBtnPause(), false);
    applyGuideButtons(index);
}

void GameLayer::applyGuideButtons(int index) {
    if (index < 0 || index >= kGuideStepCount) return;
    const GuideStep& step = kGuideSteps[index];
    tern::MenuItemSprite* button = guideButton(m_HudLayer, step.button);
    if (button) {
        if (step.show) button->setVisible(true);
        button->setEnabled(true);
    }
    if (step.textFirst) m_HudLayer->showGuideTextInfo(step.text);
    m_HudLayer->showFingerAnim(step.finger);
    if (!step.textFirst) m_HudLayer->showGuideTextInfo(step.text);
}

// After some steps the jump button stays off so that the next lesson is the attack or the skill.
void GameLayer::stopGuideByIndex(int) {
    resumeGame();
    if (!m_HudLayer) return;
    m_HudLayer->hideFingerAnim();
    setEnabled(m_HudLayer->getBtnPause(), true);
    m_HudLayer->hideGuideText();
    switch (GuideIndex) {
        case 1:
        case 3:
        case 4:
            setEnabled(m_HudLayer->getBtnJump(), false);
            break;
        case 6:
        case 7:
        case 8:
        case 9:
            setEnabled(m_HudLayer->getBtnJump(), true);
            break;
        default:
            break;
    }
}

// The world stays paused while the end marker alone plays its farewell; the hero reacts to the
// marker only while its mark is 1.
void GameLayer::finishGuide() {
    if (m_HudLayer) {
        setEnabled(m_HudLayer->getBtnJump(), false);
        setEnabled(m_HudLayer->getBtnAttack(), false);
    }
    pauseGame();
    auto* marker = dynamic_cast<tern::Armature*>(EndItems->objectAtIndex(0));
    if (!marker) return;
    marker->setUserData(2);
    marker->getAnimation()->play("end-disappear");
    ToolsUtil::resumeNodeAndChildren(marker);
}

// Hit effects clean themselves up; the end marker's farewell closes the tutorial.
void GameLayer::onMovementEvent(tern::Armature* armature, tern::MovementEventType type,
                                const std::string& movementID) {
    if (type != tern::MovementEventType::COMPLETE) return;
    if (movementID == "bullet-hit" || movementID == "lightball-hit") {
        armature->removeFromParent();
    } else if (movementID == "end-disappear" && m_HudLayer) {
        m_HudLayer->popGuideFinishDialog();
    }
}

void GameLayer::showSubtitle(int type, const tern::Point& point) {
    static const char* const frames[] = {"subtitle_miss.png", "subtitle_good.png", "subtitle_perfect.png"};
    if (type < 0 || type > 2) return;
    tern::Sprite* subtitle = tern::Sprite::createWithSpriteFrameName(frames[type]);
    if (!subtitle) return;
    subtitle->setPosition(point);
    addChild(subtitle, kSubtitleZ);
    subtitle->runAction(tern::Sequence::create(tern::MoveBy::create(0.2f, tern::Point(0, 20)),
                                               tern::FadeOut::create(0.1f), tern::RemoveSelf::create()));
}

float GameLayer::getFlyItemChance() const {
    float chance = ParamManager::getRoleFlyItemProb(Hero->getPlayerLevel());
    int bonus = m_GameScene->getRandomId();
    if (bonus == kFlyBonusSmall) chance *= 1.2f;
    if (bonus == kFlyBonusLarge) chance *= 1.5f;
    return chance;
}

// A defeated enemy may drop a winged badge (seven times in ten) or power-up, which arcs up ahead of
// the hero to the height of 380 points and then bobs along at a fifth of the hero's speed.
void GameLayer::addFlyItem(const tern::Point& point) {
    if (ToolsUtil::getRandomFloat(0, 100) >= getFlyItemChance()) return;
    int number = ToolsUtil::getRandomInt(1, 10) <= 7 ? ToolsUtil::getRandomInt(21, 26)
                                                     : ToolsUtil::getRandomInt(32, 35);
    float v = Hero->getXSpeed() * 60;
    ItemBase* item = ItemFactory::getInstance()->createItem(ItemBase::kFlyTypeBase + number, point);
    // A hero standing still gives the flight no duration; the item then waits where it dropped.
    if (!item || v <= 0) return;
    float t = std::fabs(Hero->getPositionX() + 400 - point.x) / (0.5f * v);
    std::vector<tern::Point> path = {tern::Point(0, 0), tern::Point(0.8f * t * 1.5f * v, -40),
                                     tern::Point(t * 1.5f * v, kFlyEndHeight - point.y)};
    auto* bob = tern::Sequence::create(tern::MoveBy::create(0.4f, tern::Point(0.2f * v, -50)),
                                       tern::MoveBy::create(0.4f, tern::Point(0.2f * v, 50)));
    item->runAction(tern::Sequence::create(tern::CardinalSplineBy::create(t, path, 0),
                                           tern::Repeat::create(bob, kFlyBobs)));
}

namespace {

constexpr int kMapNodeZ = -6;
constexpr int kBackgroundZ = -2;
constexpr int kViewZ = -1;
constexpr int kGuideChunks = 9;
constexpr int kGuideBossChunk = 7;
constexpr int kFirstRewardPlace = 24;
constexpr float kMistSeconds = 15.0f;
constexpr float kSceneryChangeSprint = 0.7f;
constexpr float kSceneryChangeDelay = 0.6f;
constexpr int kRandomPowerUp = 31;
constexpr int kMarkerZ = 2;
constexpr int kEndMarkerZ = 5;

tern::Point objectCentre(const tern::TMXTiledMap* map, const tern::Dictionary* object) {
    return tern::Point(map->getPositionX() + object->floatValue("x") + object->floatValue("width") / 2,
                       object->floatValue("y") + object->floatValue("height") / 2);
}

// A step marker bobs where the lesson starts; its place in the list is the step's index.
void addStepMarker(tern::Node* layer, tern::Array* list, const tern::Point& at) {
    tern::Sprite* marker = tern::Sprite::createWithSpriteFrameName("guide_reel.png");
    if (!marker) marker = tern::Sprite::create();
    marker->setPosition(at);
    marker->runAction(tern::RepeatForever::create(tern::Sequence::create(
        tern::MoveBy::create(0.5f, tern::Point(0, -10)), tern::MoveBy::create(0.5f, tern::Point(0, 10)))));
    layer->addChild(marker, kMarkerZ);
    list->addObject(marker);
}

void addLockMarker(tern::Array* list, const tern::Point& at) {
    tern::Node* marker = tern::Node::create();
    marker->setVisible(false);
    marker->setPosition(at);
    list->addObject(marker);
}

void addEndMarker(GameLayer* layer, tern::Array* list, const tern::Point& at) {
    tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "armature/screen-effects.pvr.ccz", "armature/screen-effects.plist", "armature/screen-effects.xml");
    tern::Armature* marker = tern::Armature::create("screen-effects");
    if (!marker) return;
    marker->getAnimation()->play("end-cycle");
    marker->getAnimation()->connectMovementEvent(layer);
    marker->setUserData(1);
    marker->setPosition(at.x, at.y - 25);
    layer->addChild(marker, kEndMarkerZ);
    list->addObject(marker);
}

std::string withNumber(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof(text), format, n);
    return text;
}

tern::Sprite* addBackground(tern::ParallaxNode* mapNode, const std::string& frame,
                            const tern::Point& offset) {
    tern::Sprite* sprite = tern::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) sprite = tern::Sprite::create();
    mapNode->addChild(sprite, kBackgroundZ, tern::Point(0, 1), offset);
    return sprite;
}

}  // namespace

float GameLayer::getHeroPosX() const {
    return Hero ? Hero->getPositionX() : 0;
}

// Backgrounds are fixed on screen (parallax ratio 0) and far views scroll slower than the world; the
// reward scenery waits hidden behind the normal one.
void GameLayer::initMap() {
    MapNode = tern::ParallaxNode::create();
    addChild(MapNode, kMapNodeZ);
    CollObjs = tern::Array::create();
    bgList = tern::Array::create();
    viewList = tern::Array::create();
    int scenery = m_GameScene->getSceneryType();
    bool wide = scenery == GameScene::kGuideScenery;
    std::string frame = withNumber("bg%d.png", scenery);
    tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(withNumber("maps/bg%d.plist", scenery));
    if (wide) {
        bgList->addObject(addBackground(MapNode, frame, tern::Point(200, 240)));
        bgList->addObject(addBackground(MapNode, frame, tern::Point(600, 240)));
    } else {
        bgList->addObject(addBackground(MapNode, frame, tern::Point(400, 240)));
    }
    tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("maps/reward_bg.plist");
    tern::Sprite* reward = addBackground(MapNode, "reward_bg.png", tern::Point(400, 240));
    reward->setVisible(false);
    bgList->addObject(reward);
    std::string viewFrame = "view" + std::to_string(scenery) + "-%d.png";
    addViews(withNumber("maps/view%d.plist", scenery), withNumber("maps/view%d.pvr.ccz", scenery),
             viewFrame.c_str(), wide ? 4 : 2, wide ? 0 : 80, false);
    addViews("maps/reward-view.plist", "maps/reward-view.pvr.ccz", "reward1-%d.png", 4, 0, true);
    terrain = TerrainNode::create(this, scenery);
    addMap(mapIndex);
}

// Strips further away scroll slower; the first normal strip of scenery 1 and 2 sits 80 points up.
void GameLayer::addViews(const std::string& plist, const std::string& texture, const char* frameFormat,
                         int count, int firstStrip, bool hidden) {
    static const float ratios[] = {0.1f, 0.15f, 0.2f, 0.2f};
    for (int i = 1; i <= count; ++i) {
        SceneryNode* strip = SceneryNode::create(plist, texture, withNumber(frameFormat, i));
        if (!strip) continue;
        float y = i == 1 ? static_cast<float>(firstStrip) : 0;
        MapNode->addChild(strip, kViewZ, tern::Point(ratios[i - 1], 1), tern::Point(0, y));
        if (hidden) strip->setSceneryVisable(false);
        viewList->addObject(strip);
    }
}

void GameLayer::addMap(int n) {
    if (!terrain) return;
    float x0 = terrain->getRearPosX();
    if (!runCycleEvents(x0, n)) return;
    if (x0 + TerrainNode::kChunkWidth + getPositionX() > 0) {
        buildChunk(n, x0);
    } else {
        terrain->skipMap();
    }
    mapIndex = n;
}

// The boss cycle's events for a chunk; false when the chunk is not to be added now. A boss that
// survives to place 23 leaves, and the cycle goes on with the next cycle's first chunk.
bool GameLayer::runCycleEvents(float x0, int& n) {
    // The tutorial is its nine chunks and nothing after them, whatever number is asked for.
    if (m_GameScene->getIsGuide()) {
        if (n > kGuideChunks) return false;
        if (n == kGuideBossChunk) spawnBoss(x0, true);
        return true;
    }
    int k = cyclePlace(n);
    switch (k) {
        case 1:
            if (SceneryState == 2) {
                leaveRewardMap();
                mapIndex = n;
                return false;
            }
            if (m_HudLayer) m_HudLayer->showDistProg();
            break;
        case 2:
            setIsBossDead(false);
            break;
        case 16:
            if (m_HudLayer) m_HudLayer->showTips(0);
            GameUtils::playEffect("boss_come.mp3");
            break;
        case 17:
            spawnBoss(x0, false);
            if (m_HudLayer) m_HudLayer->hideDistProg();
            break;
        case 23:
            if (IsBossDead) break;
            if (m_HudLayer) m_HudLayer->showTips(1);
            GameUtils::playEffect("boss_leave.mp3");
            n += kBossCycle + 1 - k;
            break;
        case 24:
            if (IsBossDead) setIsBossDead(false);
            break;
        default:
            break;
    }
    return true;
}

void GameLayer::spawnBoss(float x0, bool inGuide) {
    if (!bossMaker) return;
    float x = x0 + kBossOffsetX;
    RoleBase* boss = bossMaker(this, x, inGuide);
    if (!boss) return;
    boss->setPosition(x, kBossY);
    addChild(boss, kEnemyZ);
    EnemyArr->addObject(boss);
    BossTimes += 1;
}

// Chunk data repeats every 145 chunks; a run short of chunk files repeats the ones it has, so that
// the world goes on instead of opening a gap at every missing place.
tern::TMXTiledMap* GameLayer::chunkData(int n) const {
    if (!mapTMX || mapTMX->empty()) return nullptr;
    size_t index = static_cast<size_t>(n - 1) % kChunkDataCount;
    return mapTMX->at<tern::TMXTiledMap>(index % mapTMX->count());
}

void GameLayer::buildChunk(int n, float x0) {
    tern::TMXTiledMap* map = chunkData(n);
    terrain->addMapAndProtect(map);
    if (!map) return;
    map->setPosition(x0, 0);
    tern::TMXObjectGroup* setting = map->objectGroupNamed("setting");
    tern::Dictionary* mist = setting ? setting->objectNamed("mist") : nullptr;
    if (mist && mist->intValue("type") == 1 && m_EffectLayer) m_EffectLayer->showMist(kMistSeconds);
    addItems(map);
    if (m_GameScene->getIsGuide()) addGuideItems(map);
}

void GameLayer::removeMap(int) {
    if (terrain) terrain->removeMapAndProtect();
    removeUselessCollObjs();
    removeUselessItems();
    removeUselessEnemies();
}

void GameLayer::clearWorld() {
    if (terrain) terrain->removeAllMapAndProtect();
    removeAllCollObjs();
    removeAllItems();
    removeAllEnemies();
}

// The white veil covers the swap; the hero sprints over the empty screen meanwhile.
void GameLayer::changeScenery(int state) {
    SceneryState = state;
    clearWorld();
    Hero->doReleaseItemSkill(Player::kSprintItem, kSceneryChangeSprint);
    if (m_EffectLayer) m_EffectLayer->showChangeSceneryAnim(0.3f, 0.3f, 0.3f);
}

void GameLayer::intoRewardMap() {
    if (m_HudLayer) m_HudLayer->showTips(2);
    setNormalMapVisable(false);
    changeScenery(1);
    GameUtils::playEffect("enter_awards.mp3");
    runAction(tern::Sequence::create(tern::DelayTime::create(kSceneryChangeDelay),
                                     tern::CallFunc::create(this, &GameLayer::afterEnterReward)));
}

void GameLayer::afterEnterReward() {
    setRewardMapVisable(true);
    SceneryState = 2;
    if (terrain) terrain->resetPos();
    addMap((mapIndex / kBossCycle) * kBossCycle + kFirstRewardPlace);
}

void GameLayer::leaveRewardMap() {
    setRewardMapVisable(false);
    changeScenery(3);
    runAction(tern::Sequence::create(tern::DelayTime::create(kSceneryChangeDelay),
                                     tern::CallFunc::create(this, &GameLayer::afterLeaveReward)));
}

void GameLayer::afterLeaveReward() {
    setNormalMapVisable(true);
    SceneryState = 0;
    if (terrain) terrain->resetPos();
    addMap(mapIndex);
}

void GameLayer::setListVisible(tern::Array* list, size_t from, size_t to, bool visible) {
    for (size_t i = from; i < to && i < list->count(); ++i) {
        tern::Ref* entry = list->objectAtIndex(i);
        if (auto* strip = dynamic_cast<SceneryNode*>(entry)) {
            strip->setSceneryVisable(visible);
        } else if (auto* node = dynamic_cast<tern::Node*>(entry)) {
            node->setVisible(visible);
        }
    }
}

// Scenery 3 has two background sprites and four strips, the others one sprite and two strips.
void GameLayer::setNormalMapVisable(bool visible) {
    bool wide = m_GameScene->getSceneryType() == GameScene::kGuideScenery;
    setListVisible(bgList.get(), 0, wide ? 2 : 1, visible);
    setListVisible(viewList.get(), 0, wide ? 4 : 2, visible);
}

void GameLayer::setRewardMapVisable(bool visible) {
    bool wide = m_GameScene->getSceneryType() == GameScene::kGuideScenery;
    setListVisible(bgList.get(), wide ? 2 : 1, wide ? 3 : 2, visible);
    setListVisible(viewList.get(), wide ? 4 : 2, wide ? 8 : 6, visible);
}

// Objects are placed at their centres, the chunk's x added; a type-31 item is any of the four
// power-ups.
void GameLayer::addItems(tern::TMXTiledMap* map) {
    tern::TMXObjectGroup* group = map->objectGroupNamed("items");
    if (!group) return;
    for (tern::Ref* entry : *group->getObjects()) {
        auto* object = static_cast<tern::Dictionary*>(entry);
        int type = object->intValue("type");
        if (type == kRandomPowerUp) type = ToolsUtil::getRandomInt(32, 35);
        ItemFactory::getInstance()->createItem(type, objectCentre(map, object));
    }
}

void GameLayer::addGuideItems(tern::TMXTiledMap* map) {
    tern::TMXObjectGroup* group = map->objectGroupNamed("guide");
    if (!group) return;
    for (tern::Ref* entry : *group->getObjects()) {
        auto* object = static_cast<tern::Dictionary*>(entry);
        tern::Point centre = objectCentre(map, object);
        switch (object->intValue("type")) {
            case 1:
                addStepMarker(this, GuideItems.get(), centre);
                break;
            case 2:
                addLockMarker(ForbidItems.get(), centre);
                break;
            case 3:
                addEndMarker(this, EndItems.get(), centre);
                break;
            default:
                break;
        }
    }
}

void GameLayer::addCollObjs(tern::Dictionary* rect) {
    CollObjs->addObject(rect);
}

// The safety floor reaches 1600 points past the screen's left edge.
void GameLayer::addProtectMap() {
    protectEndX = std::fabs(getPositionX()) + 1600;
}

// Lists are walked from the end so that removing an entry does not disturb the walk.
void GameLayer::removeUselessCollObjs() {
    for (size_t i = CollObjs->count(); i-- > 0;) {
        auto* rect = CollObjs->at<tern::Dictionary>(i);
        if (screenX(rect->floatValue("x") + rect->floatValue("width")) < 0) CollObjs->removeObjectAtIndex(i);
    }
}

void GameLayer::removeUselessItems() {
    for (size_t i = GameItems->count(); i-- > 0;) {
        auto* item = GameItems->at<ItemBase>(i);
        if (screenX(item->getPositionX()) < 0) ItemFactory::getInstance()->removeItemFromGame(item);
    }
}

namespace {

// An enemy leaves the layer and the list; held meanwhile, as its own removal may drop it from the list.
void removeEnemy(tern::Array* enemies, RoleBase* enemy) {
    tern::RefPtr<RoleBase> hold(enemy);
    enemy->getRemoved();
    enemies->removeObject(enemy);
}

}  // namespace

void GameLayer::removeUselessEnemies() {
    for (size_t i = EnemyArr->count(); i-- > 0;) {
        auto* enemy = EnemyArr->at<RoleBase>(i);
        if (enemy && screenX(enemy->getPositionX()) < 0) removeEnemy(EnemyArr.get(), enemy);
    }
}

void GameLayer::removeAllEnemies() {
    while (!EnemyArr->empty()) removeEnemy(EnemyArr.get(), EnemyArr->at<RoleBase>(EnemyArr->count() - 1));
}

void GameLayer::removeAllCollObjs() {
    CollObjs->removeAllObjects();
}

void GameLayer::removeAllItems() {
    while (!GameItems->empty())
        ItemFactory::getInstance()->removeItemFromGame(GameItems->at<ItemBase>(GameItems->count() - 1));
}

void GameLayer::describe(tern::NodeDescription& description) const {
    tern::Layer::describe(description);
    description.kind = "GameLayer";
}
