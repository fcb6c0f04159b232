/*
 * Streams the terrain in chunks of 1600 points. RearPosX is where the next chunk goes and HeadPosX
 * where the oldest one starts, both in layer coordinates. Building a chunk hands its collision
 * rectangles to the host and draws them with sprites that move between the freeSprites pool and
 * terrainBatch. Safety floors wait in protectRects until updateProtect turns them into ground, and
 * removing a chunk returns its sprites to the pool for the next one.
 */
#include "game/TerrainNode.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/tilemap/TMXTiledMap.h"

using namespace tern;

namespace {

constexpr int kBatchZOrder = -6;
constexpr size_t kBatchCapacity = 29;
// Terrain art sits 40 points above its rectangle's edge; ends and crates reach 20 points past it.
constexpr float kArtRise = 40.0f;
constexpr float kEndOverhang = 20.0f;
constexpr float kAddAheadX = 850.0f;
constexpr float kRiseDistance = 400.0f;
constexpr float kRiseOffset = 60.0f;
constexpr float kRiseDuration = 0.2f;

// The pool's starting pieces: enough for the first chunks without making a sprite during play.
const std::pair<int, int> kInitialPool[] = {{11, 6}, {12, 37}, {13, 7}, {21, 2}, {22, 12}, {23, 2}, {41, 14}};

// The 48 bytes just hold the longest finite float in this format: a sign, 39 digits, the point,
// six decimals and the terminator.
std::string text(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// The map's own objects must keep their chunk-relative x, since the same map can be built again at
// another place; changes are made to the copy.
Dictionary* copyOf(const Dictionary* source) {
    std::map<std::string, std::string> values = source->values();
    return Dictionary::create(std::move(values));
}

}  // namespace

TerrainNode* TerrainNode::create(TerrainHost* gameLayer, int sceneryType) {
    return createObject<TerrainNode>(gameLayer, sceneryType);
}

TerrainNode::~TerrainNode() {
    // The batch is a child of the host's layer, not of this node, so it would stay on the layer if
    // it were not removed here. It is null when init failed early.
    if (terrainBatch) terrainBatch->removeFromParent();
}

bool TerrainNode::init(TerrainHost* host, int scenery) {
    if (!host || !host->getTerrainLayer()) return false;
    gameLayer = host;
    // This must be set before the pool is filled, because createFreeSpriteByTag picks the art set
    // by it.
    sceneryType = scenery;
    freeSprites = Array::create();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("maps/terrain.plist");
    terrainBatch = SpriteBatchNode::create("maps/terrain.pvr.ccz", kBatchCapacity);
    if (!terrainBatch) {
        log(LogLevel::Error, "terrain: the terrain texture maps/terrain.pvr.ccz cannot be loaded");
        return false;
    }
    terrainBatch->setPosition(0, 0);
    // As a child of the layer the batch scrolls with it, so the pieces are placed in layer
    // coordinates.
    host->getTerrainLayer()->addChild(terrainBatch.get(), kBatchZOrder);
    for (const auto& [tag, count] : kInitialPool)
        for (int i = 0; i < count; ++i) freeSprites->addObject(createFreeSpriteByTag(tag));
    // Filling the pool counted each sprite it made; from here on the counter shows only those the
    // pool lacked.
    extraSprites = 0;
    return true;
}

// The tens of a tag are the kind and the units the piece: in scenery 2, tag 13 gives
// "part2-1-3.png". Tags 31 and 41 and kind 5 use art set 1 in every scenery.
Sprite* TerrainNode::createFreeSpriteByTag(int tag) {
    int kind = tag / 10, piece = tag % 10;
    int artSet = (tag == 31 || tag == 41 || kind == 5) ? 1 : sceneryType;
    char frame[32];
    std::snprintf(frame, sizeof frame, "part%d-%d-%d.png", artSet, kind, piece);
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        // Without the art the terrain still has its shape: an empty sprite of a piece's width.
        sprite = Sprite::create();
        sprite->setContentSize(Size(kPieceWidth, kPieceWidth));
    }
    // Pieces are placed by their top left corner; the edges computed in fillCollRectWithSprite and
    // removeMapAndProtect rely on this.
    sprite->setAnchorPoint(Point(0, 1));
    sprite->setTag(tag);
    ++extraSprites;
    return sprite;
}

Sprite* TerrainNode::getFreeSpriteByTag(int tag) {
    for (size_t i = 0; i < freeSprites->count(); ++i) {
        Sprite* sprite = freeSprites->at<Sprite>(i);
        if (sprite->getTag() != tag) continue;
        // The pool may hold the only reference, so the sprite is retained across its removal. The
        // autorelease then leaves it to the caller to add it to a parent soon.
        sprite->retain();
        freeSprites->removeObjectAtIndex(i);
        sprite->autorelease();
        return sprite;
    }
    return createFreeSpriteByTag(tag);
}

// Undoes what placement did, the stretching and the hiding, and puts the sprite in the pool. It
// does not take the sprite off the batch; the callers do that afterwards, when the pool's
// reference already keeps it alive.
void TerrainNode::recycleSprite(Sprite* sprite) {
    if (!sprite) return;
    // A crate taken off mid-rise would otherwise finish its slide wherever it is placed next.
    sprite->stopAllActions();
    sprite->setScale(1);
    sprite->setVisible(true);
    freeSprites->addObject(sprite);
}

// Moves at to the right end of the placed piece, so that consecutive calls lay a row without gaps:
// from x 100 at scale 0.5 it goes to 140.
Sprite* TerrainNode::placePiece(int tag, Point& at, float scale) {
    Sprite* sprite = getFreeSpriteByTag(tag);
    sprite->setPosition(at);
    sprite->setScaleX(scale);
    terrainBatch->addChild(sprite);
    at.x += kPieceWidth * scale;
    return sprite;
}

// Lays crates that reach 20 points past the right end of the rectangle. Each one steps back 20 *
// scale and then advances 80 * scale, a net 60 * scale. For width 100, w is 140, which gives 2
// crates at scale 1: they start at x - 20 and x + 40, and the second ends at x + 120.
void TerrainNode::fillBlocks(int kind, Point at, float width) {
    float w = width + 2 * kEndOverhang;
    int count = 1;
    float scale = w / kPieceWidth;
    if (w > kPieceWidth) {
        count = static_cast<int>((w - kEndOverhang) / 60.0f);
        scale = (w - kEndOverhang) / (60.0f * count);
    }
    for (int i = 0; i < count; ++i) {
        // Each crate overlaps the one before by a quarter of its width.
        at.x -= kEndOverhang * scale;
        Sprite* block = placePiece(kind * 10 + 1, at, scale);
        // The crate stays hidden until riseHiddenBlocks finds it by its tag, 31.
        if (kind == 3) block->setVisible(false);
    }
}

// Only the last piece is stretched, to take up what whole pieces leave over; with a count of 0
// nothing is placed.
void TerrainNode::fillMiddles(int kind, Point& at, int count, float lastScale) {
    for (int i = 0; i < count; ++i) placePiece(kind * 10 + 2, at, i + 1 == count ? lastScale : 1.0f);
}

// The style says which ends the row has: 1 both, 2 the left, 3 the right, 4 none. An end reaches
// 20 points past the rectangle, a side without one stops flush with it. An unknown style draws
// nothing.
void TerrainNode::fillRow(int kind, int style, Point at, float width) {
    const int left = kind * 10 + 1, right = kind * 10 + 3;
    switch (style) {
        case 1: {
            at.x -= kEndOverhang;
            float w = width + 2 * kEndOverhang;
            // Below 240 there is no room for a middle piece, so the two ends share the width: w
            // 140 gives each a scale of 0.875, or 70 points.
            if (w < 240) {
                placePiece(left, at, w / 160.0f);
                placePiece(right, at, w / 160.0f);
                return;
            }
            // For width 400, w is 440 and f is 3; the last middle is stretched to 1.5, and 80 + 80
            // + 80 + 120 + 80 makes 440.
            int f = static_cast<int>((w - 160) / 80);
            placePiece(left, at, 1);
            fillMiddles(kind, at, f, (w - 160 - (f - 1) * 80.0f) / 80.0f);
            placePiece(right, at, 1);
            return;
        }
        case 2:
        case 3: {
            if (style == 2) at.x -= kEndOverhang;
            float w = width + kEndOverhang;
            int end = style == 2 ? left : right;
            if (w < 160) {
                placePiece(end, at, w / 80.0f);
                return;
            }
            // For width 340, w is 360 and f is 3: one end, two whole middles and one at scale 1.5
            // make 360. Style 2 lays its end before the middles, style 3 after them.
            int f = static_cast<int>((w - 80) / 80);
            if (style == 2) placePiece(left, at, 1);
            fillMiddles(kind, at, f, (w - f * 80.0f) / 80.0f);
            if (style == 3) placePiece(right, at, 1);
            return;
        }
        case 4: {
            if (width <= 80) {
                placePiece(kind * 10 + 2, at, width / 80.0f);
                return;
            }
            // The remainder goes into the last piece, whose scale is therefore from 1 to just
            // under 2: width 200 gives one piece of 80 and one of 120.
            int f = static_cast<int>(width / 80);
            fillMiddles(kind, at, f, (width - f * 80.0f) / 80.0f + 1);
            return;
        }
        default:
            return;
    }
}

void TerrainNode::fillCollRectWithSprite(float xOffset, Dictionary* rect) {
    if (!rect) return;
    float x = rect->floatValue("x"), y = rect->floatValue("y");
    float width = rect->floatValue("width"), height = rect->floatValue("height");
    int type = rect->intValue("type");
    // Type 12, for example, is kind 1 with style 2.
    int kind = type / 10, style = type % 10;
    float top = y + height;
    // Only kinds 1 to 5 have art; any other rectangle still collides but shows nothing.
    if (kind < 1 || kind > 5) return;
    if (kind == 3 || kind == 4) {
        fillBlocks(kind, Point(xOffset + x, top + kArtRise), width);
        return;
    }
    // Only kinds 1, 2 and 5 get this far; kind 2 is drawn along the lower edge of its rectangle,
    // the other two along the upper one.
    float edge = (kind == 1 || kind == 5) ? top : y;
    fillRow(kind, style, Point(xOffset + x, edge + kArtRise), width);
}

bool TerrainNode::addMapAndProtect(TMXTiledMap* map) {
    float x0 = RearPosX;
    RearPosX = x0 + kChunkWidth;
    TMXObjectGroup* collision = map ? map->objectGroupNamed("collision") : nullptr;
    if (!collision) {
        log(LogLevel::Error, "terrain: a chunk without a \"collision\" group was left empty at x %.0f", x0);
        return false;
    }
    for (Ref* object : *collision->getObjects()) {
        Dictionary* copy = copyOf(static_cast<Dictionary*>(object));
        // The sprites are laid before x is changed, because this call adds x0 itself; after the
        // change x0 would count twice. An object at x 200 in a chunk at 3200 collides at 3400.
        fillCollRectWithSprite(x0, copy);
        copy->setObject(text(copy->floatValue("x") + x0), "x");
        gameLayer->addCollObjs(copy);
    }
    if (TMXObjectGroup* floors = map->objectGroupNamed("collision1")) {
        for (Ref* object : *floors->getObjects()) {
            Dictionary* copy = copyOf(static_cast<Dictionary*>(object));
            // These floors are only moved to layer coordinates and kept; they get neither sprites
            // nor collision until updateProtect lays them.
            copy->setObject(text(copy->floatValue("x") + x0), "x");
            addProtectRect(copy);
        }
    }
    ++builtMaps;
    return true;
}

float TerrainNode::layerX() const {
    return gameLayer->getTerrainLayer()->getPositionX();
}

void TerrainNode::removeMapAndProtect() {
    float left = screenLeftInLayer();
    // The loop works on a copy of the child list, since removeChild changes the original.
    std::vector<Node*> children = terrainBatch->getChildren();
    for (Node* child : children) {
        // The right edge takes the stretching into account: a piece at 100 with scale 1.5 ends at
        // 220. A piece that still reaches the screen stays for a later call.
        if (child->getPositionX() + kPieceWidth * child->getScaleX() >= left) continue;
        Sprite* sprite = static_cast<Sprite*>(child);
        recycleSprite(sprite);
        terrainBatch->removeChild(sprite, false);
    }
    protectRects.removeLeftOfScreen(layerX());
    HeadPosX += kChunkWidth;
}

void TerrainNode::removeAllMapAndProtect() {
    std::vector<Node*> children = terrainBatch->getChildren();
    for (Node* child : children) {
        recycleSprite(static_cast<Sprite*>(child));
        terrainBatch->removeChild(child, false);
    }
    protectRects.clear();
    HeadPosX += kChunkWidth;
}

// The reserve is looked at every frame through its plain rectangles; only a floor being laid is
// written as text, as the chunk's own rectangles are.
void TerrainNode::updateProtect(float protectEndX) {
    float left = screenLeftInLayer();
    // Going backwards keeps the indices still to be visited valid when removeAt takes out the
    // current one.
    for (size_t i = protectRects.count(); i-- > 0;) {
        const Rect& rect = protectRects.rects()[i];
        float x = rect.getMinX(), right = rect.getMaxX();
        if (x >= protectEndX || right <= left) continue;
        // Only the part on screen and before the end of the protection becomes ground.
        Dictionary* copy = copyOf(protectRects.objectAt(i));
        // With the screen's left edge at 1000 and the protection ending at 1200, a floor from 900
        // to 1300 is laid at x 1000 with width 200.
        float newX = std::max(x, left);
        copy->setObject(text(newX), "x");
        copy->setObject(text(std::min(right, protectEndX) - newX), "width");
        gameLayer->addCollObjs(copy);
        // The offset is 0 because floors in reserve are already in layer coordinates.
        fillCollRectWithSprite(0, copy);
        // A floor that has been laid leaves the reserve, or the next call would lay it again.
        protectRects.removeAt(i);
    }
    riseHiddenBlocks();
}

void TerrainNode::riseHiddenBlocks() {
    float heroX = gameLayer->getHeroPosX();
    for (Node* child : terrainBatch->getChildren()) {
        // Visibility doubles as the mark of a crate that has risen, so each placed crate starts
        // its rise once.
        if (child->getTag() != 31 || child->isVisible() || child->getPositionX() >= heroX + kRiseDistance)
            continue;
        Point place = child->getPosition();
        child->setVisible(true);
        // The crate starts 60 points left of and below its place, and the move brings it back
        // there in 0.2 seconds.
        child->setPosition(place.x - kRiseOffset, place.y - kRiseOffset);
        // A relative move, so that a rise in flight ends in its place when the world is moved back.
        child->runAction(MoveBy::create(kRiseDuration, Point(kRiseOffset, kRiseOffset)));
    }
}

void TerrainNode::shift(float dx) {
    RearPosX -= dx;
    HeadPosX -= dx;
    // Pieces and floors must move by the same distance as the two chunk positions, or later chunks
    // would not join the terrain already laid.
    for (Node* child : terrainBatch->getChildren()) child->setPositionX(child->getPositionX() - dx);
    protectRects.shift(-dx);
}

void TerrainNode::resetPos() {
    // Both positions land on the screen's left edge, at screen x 0, so isNeedAddMap holds at once
    // and the next chunk starts there.
    RearPosX = HeadPosX = screenLeftInLayer();
}

bool TerrainNode::isNeedAddMap() const {
    // A chunk is due once the rear is less than 850 points from the screen's left edge: with the
    // rear at 3200 and the layer at -2400 it is at 800.
    return RearPosX + layerX() < kAddAheadX;
}

bool TerrainNode::isNeedRemoveMap() const {
    // The head chunk can go once its right end is left of the screen: a head at 0 needs the layer
    // beyond -1600.
    return HeadPosX + kChunkWidth + layerX() < 0;
}
