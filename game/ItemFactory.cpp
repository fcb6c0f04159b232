/*
 * Keeps two pools of hidden items, grounded and flying, and moves items between them and the run's
 * item list. initFactory has to run first, as it sets the layer and the batch that new items need
 * and fills both pools. createItem takes from the end of a pool and removeItemFromGame puts the
 * item back there. The single instance is made on first use and lasts until deleteInstance.
 */
#include "game/ItemFactory.h"

#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "game/GameLayer.h"
#include "game/ItemBase.h"
#include "game/model/PickupModel.h"

namespace {

// The run's factory; held here between getInstance and deleteInstance.
tern::RefPtr<ItemFactory>& theFactory() {
    static tern::RefPtr<ItemFactory> factory;
    return factory;
}

constexpr int kItemZ = 5;
constexpr int kBatchCapacity = 100;
constexpr int kGroundItems = pickupmodel::kGroundPool;
constexpr int kFlyItems = pickupmodel::kFlyingPool;
constexpr int kGroundPoolType = 11;
constexpr int kFlyPoolType = 1021;
// Matches ItemBase, which gives wings to types above 1000, so an item's pool and its IsFly agree.
constexpr int kFirstFlyType = 1001;

}  // namespace

bool ItemFactory::init() {
    return groundPool_ && flyPool_;
}

ItemFactory* ItemFactory::getInstance() {
    if (!theFactory()) theFactory() = tern::createObject<ItemFactory>();
    return theFactory().get();
}

// Lets items ask for the factory without creating a new one after deleteInstance.
bool ItemFactory::hasInstance() {
    return static_cast<bool>(theFactory());
}

void ItemFactory::deleteInstance() {
    theFactory() = nullptr;
}

void ItemFactory::initFactory(GameLayer* layer) {
    m_GameLayer = layer;
    ItemBatchNode = tern::SpriteBatchNode::create("gamescene/items.pvr.ccz", kBatchCapacity);
    if (!ItemBatchNode) ItemBatchNode = tern::SpriteBatchNode::createWithTexture(nullptr, kBatchCapacity);
    if (ItemBatchNode) layer->addChild(ItemBatchNode, kItemZ);
    tern::Animation* flap = tern::Animation::create();
    flap->addSpriteFrameWithName("item_wing_1.png");
    flap->addSpriteFrameWithName("item_wing_2.png");
    flap->setDelayPerUnit(0.3f);
    tern::AnimationCache::getInstance()->addAnimation(flap, "flyItem");
    createFreeItems(kGroundPoolType, kGroundItems);
    createFreeItems(kFlyPoolType, kFlyItems);
}

void ItemFactory::createFreeItems(int type, int n) {
    // Without a layer or a batch nothing is made, and the pools stay as they are.
    if (!m_GameLayer || !ItemBatchNode) return;
    for (int i = 0; i < n; ++i) {
        ItemBase* item = ItemBase::nodeWithTheGame(m_GameLayer, ItemBatchNode, type);
        if (!item) return;
        ++createdCount_;
        item->setPosition(0, 0);
        item->activeInGame(false);
        m_GameLayer->addChild(item, kItemZ);
        poolOf(type >= kFirstFlyType)->addObject(item);
    }
}

ItemBase* ItemFactory::createItem(int type, const tern::Point& point) {
    tern::Array* pool = poolOf(type >= kFirstFlyType);
    // An empty pool grows by one item; if that fails too, the null check below ends the call.
    if (pool->empty()) createFreeItems(type, 1);
    auto* item = static_cast<ItemBase*>(pool->lastObject());
    if (!item) return nullptr;
    // The type has to be set before activation, which starts the spin only for a dart.
    item->setItemType(type);
    item->setPosition(point);
    item->activeInGame(true);
    m_GameLayer->getGameItems()->addObject(item);
    pool->removeObjectAtIndex(pool->count() - 1);
    return item;
}

void ItemFactory::removeItemFromGame(ItemBase* item) {
    if (!item) return;
    tern::RefPtr<ItemBase> keep(item);
    // Read before activeInGame(false) clears the flags; an item still flying or pulled counts as a
    // lost flight.
    if (item->getIsEat() || item->getIsAttract()) ++flightsLost_;
    item->stopAllActions();
    // Chosen by IsFly, because the stored type no longer shows it: 1021 is kept as 21.
    poolOf(item->getIsFly())->addObject(item);
    if (m_GameLayer) m_GameLayer->getGameItems()->removeObject(item);
    item->activeInGame(false);
}
