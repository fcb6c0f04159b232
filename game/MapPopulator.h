#pragma once
// The objects of the world that come from the chunks: items, enemies and tutorial markers are placed as
// a chunk comes in, defeated enemies may drop flying items, and whatever has scrolled past the screen's
// left edge is taken away again.

namespace tern {
class Dictionary;
struct Point;
class TMXTiledMap;
}  // namespace tern
class GameLayer;

class MapPopulator {
public:
    explicit MapPopulator(GameLayer& layer) : layer_(layer) {}

    void addItems(tern::TMXTiledMap* map);
    // Types 0 and 2 are melee enemies, 1 and 3 ranged ones, each of either of its two rows by chance;
    // type 4 is a melee enemy standing on a cloud.
    void addEnemies(tern::TMXTiledMap* map);
    void addGuideItems(tern::TMXTiledMap* map);
    void addFlyItem(const tern::Point& point);
    // The chance in percent that a defeated enemy drops a flying item, for this run's hero and bonus.
    float getFlyItemChance() const;

    void removeUselessItems();
    void removeUselessEnemies();
    void removeAllItems();
    void removeAllEnemies();

    // Enemies made from the chunks of the run so far.
    int getSpawnedEnemies() const { return spawnedEnemies_; }

private:
    float screenX(float layerX) const;
    void addEnemy(int type, const tern::Point& at);

    GameLayer& layer_;
    int spawnedEnemies_ = 0;
};
