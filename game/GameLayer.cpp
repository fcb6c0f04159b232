#include "game/GameLayer.h"

#include "data/ParamManager.h"
#include "data/ToolsUtil.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/sprites/Sprite.h"
#include "game/GameScene.h"
#include "game/ItemFactory.h"
#include "game/actors/Player.h"
#include "platform/InventoryService.h"
#include "ui/run/HudLayer.h"

namespace {

constexpr int kStartSprintKind = 1;
// The start sprint's row value is metres: 60 points make a metre, the sprint runs 1250 points a second.
constexpr float kPointsPerMetre = 60;
constexpr float kSprintPointsPerSecond = 1250;
constexpr float kSprintGoodSeconds = 72.0f;
const char* const kSprintGood = "itemid_good_sprint_2";
constexpr int kSubtitleZ = 4;

}  // namespace

GameLayer* GameLayer::nodeWithTheGame(GameScene* scene) {
    return tern::createObject<GameLayer>(scene);
}

bool GameLayer::init(GameScene* scene) {
    if (!tern::Layer::init() || !scene) return false;
    m_GameScene = scene;
    m_HudLayer = scene->getHudLayer();
    m_EffectLayer = scene->getEffectLayer();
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
    // Every run has an item pool of its own, even while the previous run's layer is still alive.
    ItemFactory::deleteInstance();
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
    // Every run starts with a fresh item pool. A run that ends after the next one has started (its scene
    // outlived it) leaves the next run's pool alone.
    if (ItemFactory::hasInstance() && ItemFactory::getInstance()->getGameLayer() == this)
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
    origin.update();
    if (m_HudLayer) m_HudLayer->updateDist(getHeroAbsoluteX());
    streamer.updateProtect();
}

double GameLayer::getHeroAbsoluteX() const {
    return origin.absoluteX(Hero->getPositionX());
}

void GameLayer::shiftWorldX(float dx) {
    collision.shift(-dx);
    streamer.shift(dx);
}

// The world scrolls by the hero's step; a hero that fell behind drifts back at a third of its step,
// unless a wall holds it, in which case the scroll carries it left.
void GameLayer::updateMap(float) {
    heromodel::Body body;
    body.x = Hero->getPositionX();
    body.state = static_cast<heromodel::RunState>(Hero->getRunState());
    float layerX = getPositionX();
    heromodel::scroll(body, layerX, Hero->getXSpeed());
    setPositionX(layerX);
    if (body.x != Hero->getPositionX()) Hero->setPositionX(body.x);
    streamer.stream();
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

void GameLayer::doBossDead() {
    setIsBossDead(true);
    intoRewardMap();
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

float GameLayer::getHeroPosX() const {
    return Hero ? Hero->getPositionX() : 0;
}

void GameLayer::initMap() {
    scenery.build(this, m_GameScene->getSceneryType());
    streamer.start(m_GameScene->getMapTMX(), m_GameScene->getSceneryType());
}

void GameLayer::describe(tern::NodeDescription& description) const {
    tern::Layer::describe(description);
    description.kind = "GameLayer";
}
