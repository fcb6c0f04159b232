/*
 * Turns parsed TMX data into a node tree: the map node gets one child node per tile layer and
 * keeps the object groups in an array. Each layer's data is moved into its node, which fetches its
 * textures at once but leaves its quads until the first draw. The layers share one unchanging list
 * of tile sets. A tile reaches the screen by way of its gid, its tile set, that set's texture
 * slot, its source rectangle and finally its flipped corners. Stored gids still carry their flip
 * bits, so code that needs the tile number masks them first.
 */
#include "engine/tilemap/TMXTiledMap.h"

#include <cstdint>
#include <utility>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/sprites/TextureCache.h"

namespace tern {

namespace {

// A missing property and one with an empty value both give an empty string, so callers cannot tell
// them apart.
std::string lookup(const TMXProperties& properties, const std::string& name) {
    auto it = properties.find(name);
    return it == properties.end() ? std::string() : it->second;
}

// "maps" and "maps/" both give "maps/a.png" for "a.png". An empty folder returns the file as it
// is, since a leading slash would turn it into an absolute path.
std::string joinPath(const std::string& folder, const std::string& file) {
    if (folder.empty()) return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

// The index of the tile set that holds a gid: the last one starting at or before it; the reader has
// made sure that every drawn gid has one.
size_t tilesetIndexFor(uint32_t gid, const std::vector<TMXTilesetInfo>& tilesets) {
    size_t found = 0;
    // The scan stops at the first tile set that starts beyond the gid, so the list must be in
    // ascending order of firstGid. With sets starting at 1 and 65, gid 64 gives index 0 and gid 65
    // gives index 1. The flip bits are masked off because they would make the number far too
    // large.
    for (size_t i = 0; i < tilesets.size() && tilesets[i].firstGid <= (gid & kTMXGidMask); ++i) found = i;
    return found;
}

// Where a corner of the drawn tile (s to the right, t downwards, both 0 or 1) samples its tile: the
// flips undone in reverse order, vertical and horizontal first, then the diagonal.
Point sourceCorner(float s, float t, uint32_t gid) {
    // The order matters because the swap exchanges the axes. With the horizontal and diagonal
    // flags set, the drawn bottom-left corner (0, 1) becomes (1, 1) and stays so after the swap;
    // swapping first would end at (0, 0).
    if (gid & kTMXFlipHorizontal) s = 1 - s;
    if (gid & kTMXFlipVertical) t = 1 - t;
    if (gid & kTMXFlipDiagonal) std::swap(s, t);
    return Point(s, t);
}

}  // namespace

// --- TMXObjectGroup ---

TMXObjectGroup* TMXObjectGroup::create(TMXObjectGroupInfo&& info) {
    return createObjectWith<TMXObjectGroup>(
        [&](TMXObjectGroup& group) { return group.init(std::move(info)); });
}

bool TMXObjectGroup::init(TMXObjectGroupInfo&& info) {
    name_ = std::move(info.name);
    properties_ = std::move(info.properties);
    objects_ = Array::create();
    for (TMXObjectInfo& object : info.objects)
        objects_->addObject(Dictionary::create(std::move(object.fields)));
    return true;
}

Dictionary* TMXObjectGroup::objectNamed(const std::string& name) const {
    for (Ref* object : *objects_) {
        // The cast is unchecked. init adds only dictionaries, but getObjects hands out the same
        // array, so whatever is added to it later must be a Dictionary too.
        auto* dict = static_cast<Dictionary*>(object);
        if (dict->valueForKey("name") == name) return dict;
    }
    return nullptr;
}

std::string TMXObjectGroup::propertyNamed(const std::string& name) const {
    return lookup(properties_, name);
}

// --- TMXLayer ---

constexpr size_t kNoTexture = SIZE_MAX;

TMXLayer* TMXLayer::create(TMXLayerInfo&& layer, Tilesets tilesets,
                           const std::function<Texture*(size_t tileset)>& textureFor, Size tileSize) {
    return createObjectWith<TMXLayer>([&](TMXLayer& node) {
        return node.init(std::move(layer), std::move(tilesets), textureFor, tileSize);
    });
}

bool TMXLayer::init(TMXLayerInfo&& layer, Tilesets tilesets,
                    const std::function<Texture*(size_t tileset)>& textureFor, Size tileSize) {
    // From here on the layer data must be read from info_, as the parameter has been moved from.
    // takeTextures also relies on info_ and tilesets_ being set before it runs.
    info_ = std::move(layer);
    tilesets_ = std::move(tilesets);
    tileSize_ = tileSize;
    setContentSize(Size(static_cast<float>(info_.width) * tileSize.width,
                        static_cast<float>(info_.height) * tileSize.height));
    setPosition(info_.offset);
    setVisible(info_.visible);
    setOpacity(info_.opacity);
    takeTextures(textureFor);
    return true;
}

// The textures of the tile sets the layer draws from, in the order of their first tiles.
void TMXLayer::takeTextures(const std::function<Texture*(size_t tileset)>& textureFor) {
    // There is one slot for each tile set of the map, used by this layer or not, so that
    // buildQuads can index it directly with a tile set's index.
    textureSlots_.assign(tilesets_->size(), kNoTexture);
    for (size_t set : info_.tilesets) {
        Texture* texture = textureFor(set);
        // A texture that is missing or has no size leaves its slot at kNoTexture. buildQuads then
        // skips those tiles, and never divides by a zero texture size.
        if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) continue;
        // The size before the push is the index the texture is about to get. If the layer uses
        // sets 0 and 2 of three and both load, the slots are 0, kNoTexture and 1.
        textureSlots_[set] = textures_.size();
        textures_.emplace_back(texture);
    }
}

void TMXLayer::buildQuads() {
    // Set even if no quad results, so an empty layer is not scanned again on each draw.
    quadsBuilt_ = true;
    const std::vector<TMXTilesetInfo>& tilesets = *tilesets_;
    float top = getContentSize().height;
    for (int row = 0; row < info_.height; ++row) {
        for (int col = 0; col < info_.width; ++col) {
            // Gids are stored row by row from the top. Widening before the multiplication keeps a
            // large layer from overflowing int.
            uint32_t gid = info_.gids[static_cast<size_t>(row) * static_cast<size_t>(info_.width) +
                                      static_cast<size_t>(col)];
            if ((gid & kTMXGidMask) == 0) continue;
            size_t set = tilesetIndexFor(gid, tilesets);
            if (textureSlots_[set] == kNoTexture) continue;
            const Texture* texture = textures_[textureSlots_[set]].get();
            Rect source = tilesets[set].rectForGid(gid);
            float tw = static_cast<float>(texture->getPixelsWide());
            float th = static_cast<float>(texture->getPixelsHigh());
            // Pixels become fractions of the texture: a 32 pixel wide tile at x 64 in a 256 pixel
            // wide texture starts at 0.25 and is 0.125 wide.
            Rect uv(source.origin.x / tw, source.origin.y / th, source.size.width / tw,
                    source.size.height / th);
            // A diagonal flip turns the tile on its side; tiles taller than the grid grow upwards from
            // their cell's bottom edge.
            Size drawn = (gid & kTMXFlipDiagonal) ? Size(source.size.height, source.size.width) : source.size;
            Quad quad;
            // Rows count downwards while y grows upwards. In a layer 160 high with tiles 32 high,
            // row 0 has its bottom edge at y 128 and row 4 at y 0.
            quad.rect = Rect(static_cast<float>(col) * tileSize_.width,
                             top - static_cast<float>(row + 1) * tileSize_.height, drawn.width, drawn.height);
            // Same corner order as Quad::uv. t is 1 for the bottom corners because it runs
            // downwards, against the y of the rectangle.
            const float corners[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
            for (int i = 0; i < 4; ++i) {
                Point at = sourceCorner(corners[i][0], corners[i][1], gid);
                quad.uv[i] = Point(uv.origin.x + at.x * uv.size.width, uv.origin.y + at.y * uv.size.height);
            }
            quad.texture = textureSlots_[set];
            quads_.push_back(quad);
        }
    }
}

uint32_t TMXLayer::rawGidAt(const Point& coordinate) const {
    int col = static_cast<int>(coordinate.x), row = static_cast<int>(coordinate.y);
    // The bounds are checked before indexing. The 0 returned outside makes both tileGIDAt and
    // tileFlagsAt report an empty, unflipped tile there.
    if (col < 0 || row < 0 || col >= info_.width || row >= info_.height) return 0;
    return info_.gids[static_cast<size_t>(row) * static_cast<size_t>(info_.width) + static_cast<size_t>(col)];
}

uint32_t TMXLayer::tileGIDAt(const Point& coordinate) const {
    return rawGidAt(coordinate) & kTMXGidMask;
}

uint32_t TMXLayer::tileFlagsAt(const Point& coordinate) const {
    return rawGidAt(coordinate) & (kTMXFlipHorizontal | kTMXFlipVertical | kTMXFlipDiagonal);
}

std::string TMXLayer::propertyNamed(const std::string& name) const {
    return lookup(info_.properties, name);
}

void TMXLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!quadsBuilt_) buildQuads();
    if (quads_.empty()) return;
    // Colour and opacity are read at each draw and not stored in the quads, so fading or tinting
    // the layer needs no rebuild. The same goes for moving it, as the quads are in layer space.
    Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    for (const Quad& q : quads_) {
        const Rect& r = q.rect;
        Vertex corners[4] = {
            {nodeToWorld.apply(Point(r.getMinX(), r.getMinY())), q.uv[0], tint},
            {nodeToWorld.apply(Point(r.getMaxX(), r.getMinY())), q.uv[1], tint},
            {nodeToWorld.apply(Point(r.getMinX(), r.getMaxY())), q.uv[2], tint},
            {nodeToWorld.apply(Point(r.getMaxX(), r.getMaxY())), q.uv[3], tint},
        };
        renderer.drawQuad(textures_[q.texture].get(), corners);
    }
}

void TMXLayer::describe(NodeDescription& description) const {
    description.kind = "TMXLayer";
    description.extra["name"] = info_.name;
}

// --- TMXTiledMap ---

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmx, const std::string& resourcePath) {
    std::optional<TMXMapInfo> info = TMXMapInfo::parse(tmx, resourcePath);
    if (!info) return nullptr;
    return createObjectWith<TMXTiledMap>(
        [&](TMXTiledMap& map) { return map.build(std::move(*info), resourcePath); });
}

bool TMXTiledMap::build(TMXMapInfo info, const std::string& resourcePath) {
    info_ = std::move(info);
    setContentSize(
        Size(info_.mapSize.width * info_.tileSize.width, info_.mapSize.height * info_.tileSize.height));
    // The tile sets move out of info_ into a list owned jointly by the layers, so info_.tilesets
    // must not be read after this.
    auto tilesets = std::make_shared<const std::vector<TMXTilesetInfo>>(std::move(info_.tilesets));
    // Each tile set's image is loaded once, when the first layer draws from it.
    std::vector<Texture*> textures(tilesets->size(), nullptr);
    // Kept apart from the null pointers in textures, so that a failed load is remembered and not
    // tried again for the next layer.
    std::vector<bool> loaded(tilesets->size(), false);
    // Captures locals of build by reference. That works because TMXLayer uses the function only
    // while it is being created and does not keep it.
    auto textureFor = [&](size_t set) {
        if (!loaded[set] && !(*tilesets)[set].imageSource.empty())
            textures[set] =
                TextureCache::getInstance()->addImage(joinPath(resourcePath, (*tilesets)[set].imageSource));
        loaded[set] = true;
        return textures[set];
    };
    int z = 0;
    for (TMXLayerInfo& layer : info_.layers)
        addChild(TMXLayer::create(std::move(layer), tilesets, textureFor, info_.tileSize), z++);
    objectGroups_ = Array::create();
    for (TMXObjectGroupInfo& group : info_.objectGroups)
        objectGroups_->addObject(TMXObjectGroup::create(std::move(group)));
    // The parsed layers now live in their nodes; keep only what the map itself answers.
    info_.layers.clear();
    info_.objectGroups.clear();
    return true;
}

TMXLayer* TMXTiledMap::layerNamed(const std::string& name) const {
    for (TMXLayer* layer : getLayers())
        if (layer->getLayerName() == name) return layer;
    return nullptr;
}

// Layers are looked up among the children each time, so the result follows children added or
// removed later; nodes of other types are passed over.
std::vector<TMXLayer*> TMXTiledMap::getLayers() const {
    std::vector<TMXLayer*> layers;
    for (Node* child : getChildren())
        if (auto* layer = dynamic_cast<TMXLayer*>(child)) layers.push_back(layer);
    return layers;
}

TMXObjectGroup* TMXTiledMap::objectGroupNamed(const std::string& name) const {
    for (Ref* group : *objectGroups_) {
        auto* g = static_cast<TMXObjectGroup*>(group);
        if (g->getGroupName() == name) return g;
    }
    return nullptr;
}

std::string TMXTiledMap::propertyNamed(const std::string& name) const {
    return lookup(info_.properties, name);
}

void TMXTiledMap::describe(NodeDescription& description) const {
    description.kind = "TMXTiledMap";
}

}  // namespace tern
