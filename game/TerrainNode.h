#pragma once
// The terrain of a run: turns each chunk's collision rectangles into the rectangles the hero collides
// with and into rows of pooled terrain sprites drawn over them, keeps the chunk's safety floors in
// reserve until the protecting power-up asks for them, tracks where the next chunk goes and which chunk
// has left the screen, and lets hidden crates rise into view as the hero comes near.

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/scene/Node.h"
#include "game/CollisionList.h"

namespace tern {
class Sprite;
class SpriteBatchNode;
class TMXTiledMap;
}  // namespace tern

// What the terrain needs from the run controller. GameLayer implements it and passes itself to
// TerrainNode::create:
// - getTerrainLayer(): the controller layer itself; the terrain batch is added to it at z-order -6 and
//   its x position (the scroll) converts layer x to screen x (screen x = layer x + world x).
// - addCollObjs(rect): append a collision rectangle ("x", "y", "width", "height" as text) to CollObjs.
// - getHeroPosX(): the hero's x in layer coordinates (hidden crates rise when it comes within 400).
class TerrainHost {
public:
    virtual ~TerrainHost() = default;
    virtual tern::Node* getTerrainLayer() = 0;
    virtual void addCollObjs(tern::Dictionary* rect) = 0;
    virtual float getHeroPosX() const = 0;
};

class TerrainNode : public tern::Node {
public:
    static constexpr float kPieceWidth = 80.0f;
    static constexpr float kChunkWidth = 1600.0f;

    static TerrainNode* create(TerrainHost* gameLayer, int sceneryType);
    using tern::Node::init;
    bool init(TerrainHost* host, int scenery);
    ~TerrainNode() override;

    float getRearPosX() const { return RearPosX; }
    float getHeadPosX() const { return HeadPosX; }
    tern::SpriteBatchNode* getTerrainBatch() const { return terrainBatch.get(); }
    // The safety floors kept in reserve, as map objects.
    const tern::Array* getProtectRects() const { return protectRects.getObjects(); }
    tern::Array* getFreeSprites() const { return freeSprites.get(); }
    // How many terrain sprites were made after the pool was filled (each was missing from the pool).
    int getExtraSpriteCount() const { return extraSprites; }
    // How many chunks were built since the run began.
    int getBuiltMapCount() const { return builtMaps; }

    tern::Sprite* getFreeSpriteByTag(int tag);
    void recycleSprite(tern::Sprite* sprite);
    void fillCollRectWithSprite(float xOffset, tern::Dictionary* rect);
    void fillCollRectWithSprite(tern::Dictionary* rect) { fillCollRectWithSprite(0, rect); }

    // Builds a chunk at the rear x; false (and a log line) for a chunk without a "collision" group, which
    // still takes its 1600 points so that later chunks keep their places.
    bool addMapAndProtect(tern::TMXTiledMap* map);
    // A chunk requested when it already lies wholly left of the screen is not built, but it keeps its
    // place so that the chunks after it land where they belong and the streaming catches up.
    void skipMap() { RearPosX += kChunkWidth; }
    void removeMapAndProtect();
    void removeAllMapAndProtect();
    // Keeps a safety floor (layer coordinates) in reserve until the protection reaches it.
    void addProtectRect(tern::Dictionary* floor) { protectRects.add(floor); }
    void updateProtect(float protectEndX);
    void resetPos();
    // Moves the terrain's pieces, floors and chunk places left by dx points (see WorldOrigin).
    void shift(float dx);
    bool isNeedAddMap() const;
    bool isNeedRemoveMap() const;

private:
    tern::Sprite* createFreeSpriteByTag(int tag);
    tern::Sprite* placePiece(int tag, tern::Point& at, float scale);
    void fillBlocks(int kind, tern::Point at, float width);
    void fillRow(int kind, int style, tern::Point at, float width);
    void fillMiddles(int kind, tern::Point& at, int count, float lastScale);
    float layerX() const;
    float screenLeftInLayer() const { return -layerX(); }
    void riseHiddenBlocks();

    float RearPosX = 0;
    float HeadPosX = 0;
    CollisionList protectRects;
    int sceneryType = 1;
    TerrainHost* gameLayer = nullptr;
    tern::RefPtr<tern::Array> freeSprites;
    tern::RefPtr<tern::SpriteBatchNode> terrainBatch;
    int extraSprites = 0;
    int builtMaps = 0;
};
