#pragma once
// The objects of the world that come from the chunks: items and tutorial markers are placed as a chunk
// comes in, defeated enemies may drop flying items, and whatever has scrolled past the screen's left
// edge is taken away again.

namespace tern {
class Dictionary;
class Point;
class TMXTiledMap;
}  // namespace tern
class GameLayer;

class MapPopulator {
public:
    explicit MapPopulator(GameLayer& layer) : layer_(layer) {}

    void addItems(tern::TMXTiledMap* map);
    void addGuideItems(tern::TMXTiledMap* map);
    void addFlyItem(const tern::Point& point);
    // The chance in percent that a defeated enemy drops a flying item, for this run's hero and bonus.
    float getFlyItemChance() const;

    void removeUselessItems();
    void removeUselessEnemies();
    void removeAllItems();
    void removeAllEnemies();

private:
    float screenX(float layerX) const;

    GameLayer& layer_;
};
