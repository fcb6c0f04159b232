#pragma once
// The pool of pickups of one run. Items stay children of the run controller while pooled (hidden), so
// taking one and giving it back never allocates once the pool has grown to the most items shown at
// once. A run creates the factory; the run controller deletes it when the run ends.

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"

namespace tern {
class SpriteBatchNode;
}
class GameLayer;
class ItemBase;

class ItemFactory : public tern::Ref {
public:
    static ItemFactory* getInstance();
    static void deleteInstance();
    static bool hasInstance();

    void initFactory(GameLayer* layer);
    void createFreeItems(int type, int n);
    // A pooled item of that kind at the point, active and in the run's item list.
    ItemBase* createItem(int type, const tern::Point& point);
    void removeItemFromGame(ItemBase* item);

    tern::SpriteBatchNode* getItemBatchNode() const { return ItemBatchNode; }
    void setItemBatchNode(tern::SpriteBatchNode* batch) { ItemBatchNode = batch; }
    GameLayer* getGameLayer() const { return m_GameLayer; }
    void setGameLayer(GameLayer* layer) { m_GameLayer = layer; }
    size_t getFreeCount(bool flying) const { return poolOf(flying)->count(); }
    // Items ever made by this factory, its pools' first fill included.
    int getCreatedCount() const { return createdCount_; }
    // Flights to a target (a collected item to the HUD, an item the magnet pulls to the hero) that
    // arrived, and those whose item left the run before it arrived.
    int getFlightsReached() const { return flightsReached_; }
    int getFlightsLost() const { return flightsLost_; }
    void countFlightReached() { ++flightsReached_; }

    bool init();

private:
    tern::Array* poolOf(bool flying) const { return flying ? flyPool_.get() : groundPool_.get(); }

    tern::RefPtr<tern::Array> groundPool_ = tern::Array::create();
    tern::RefPtr<tern::Array> flyPool_ = tern::Array::create();
    tern::SpriteBatchNode* ItemBatchNode = nullptr;
    GameLayer* m_GameLayer = nullptr;
    int createdCount_ = 0;
    int flightsReached_ = 0;
    int flightsLost_ = 0;
};
