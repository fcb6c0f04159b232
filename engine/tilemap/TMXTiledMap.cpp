#include "engine/tilemap/TMXTiledMap.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/sprites/TextureCache.h"

namespace tern {

namespace {

std::string lookup(const TMXProperties& properties, const std::string& name) {
    auto it = properties.find(name);
    return it == properties.end() ? std::string() : it->second;
}

std::string joinPath(const std::string& folder, const std::string& file) {
    if (folder.empty()) return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

// The tileset that holds a layer's tiles: the one with the largest first gid not above the layer's first
// tile.
const TMXTilesetInfo* tilesetFor(const TMXLayerInfo& layer, const std::vector<TMXTilesetInfo>& tilesets) {
    uint32_t firstTile = 0;
    for (uint32_t gid : layer.gids)
        if (gid) {
            firstTile = gid;
            break;
        }
    const TMXTilesetInfo* best = nullptr;
    for (const TMXTilesetInfo& ts : tilesets)
        if (ts.firstGid <= firstTile && (!best || ts.firstGid > best->firstGid)) best = &ts;
    return best;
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
        auto* dict = static_cast<Dictionary*>(object);
        if (dict->valueForKey("name") == name) return dict;
    }
    return nullptr;
}

std::string TMXObjectGroup::propertyNamed(const std::string& name) const {
    return lookup(properties_, name);
}

// --- TMXLayer ---

TMXLayer* TMXLayer::create(TMXLayerInfo&& layer, const TMXTilesetInfo* tileset, Texture* texture,
                           Size tileSize) {
    return createObjectWith<TMXLayer>(
        [&](TMXLayer& node) { return node.init(std::move(layer), tileset, texture, tileSize); });
}

bool TMXLayer::init(TMXLayerInfo&& layer, const TMXTilesetInfo* tileset, Texture* texture, Size tileSize) {
    info_ = std::move(layer);
    if (tileset) {
        tileset_ = *tileset;
        hasTileset_ = true;
    }
    tileSize_ = tileSize;
    texture_ = texture;
    setContentSize(Size(static_cast<float>(info_.width) * tileSize.width,
                        static_cast<float>(info_.height) * tileSize.height));
    setVisible(info_.visible);
    setOpacity(info_.opacity);
    buildQuads();
    return true;
}

void TMXLayer::buildQuads() {
    if (!hasTileset_ || !texture_) return;
    float tw = static_cast<float>(texture_->getPixelsWide());
    float th = static_cast<float>(texture_->getPixelsHigh());
    if (tw <= 0 || th <= 0) return;
    float top = getContentSize().height;
    for (int row = 0; row < info_.height; ++row) {
        for (int col = 0; col < info_.width; ++col) {
            uint32_t gid = info_.gids[static_cast<size_t>(row) * static_cast<size_t>(info_.width) +
                                      static_cast<size_t>(col)];
            if (gid == 0) continue;
            Rect source = tileset_.rectForGid(gid);
            // Tiles taller than the grid grow upwards from their cell's bottom edge.
            float x = static_cast<float>(col) * tileSize_.width;
            float y = top - static_cast<float>(row + 1) * tileSize_.height;
            tileRects_.emplace_back(x, y, source.size.width, source.size.height);
            uvRects_.emplace_back(source.origin.x / tw, source.origin.y / th, source.size.width / tw,
                                  source.size.height / th);
        }
    }
}

uint32_t TMXLayer::tileGIDAt(const Point& coordinate) const {
    int col = static_cast<int>(coordinate.x), row = static_cast<int>(coordinate.y);
    if (col < 0 || row < 0 || col >= info_.width || row >= info_.height) return 0;
    return info_.gids[static_cast<size_t>(row) * static_cast<size_t>(info_.width) + static_cast<size_t>(col)];
}

std::string TMXLayer::propertyNamed(const std::string& name) const {
    return lookup(info_.properties, name);
}

void TMXLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (tileRects_.empty()) return;
    Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    for (size_t i = 0; i < tileRects_.size(); ++i) {
        const Rect& r = tileRects_[i];
        const Rect& uv = uvRects_[i];
        Vertex quad[4] = {
            {nodeToWorld.apply(Point(r.getMinX(), r.getMinY())), Point(uv.getMinX(), uv.getMaxY()), tint},
            {nodeToWorld.apply(Point(r.getMaxX(), r.getMinY())), Point(uv.getMaxX(), uv.getMaxY()), tint},
            {nodeToWorld.apply(Point(r.getMinX(), r.getMaxY())), Point(uv.getMinX(), uv.getMinY()), tint},
            {nodeToWorld.apply(Point(r.getMaxX(), r.getMaxY())), Point(uv.getMaxX(), uv.getMinY()), tint},
        };
        renderer.drawQuad(texture_.get(), quad);
    }
}

void TMXLayer::describe(NodeDescription& description) const {
    description.kind = "TMXLayer";
    description.extra["name"] = info_.name;
}

// --- TMXTiledMap ---

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmx, const std::string& resourcePath) {
    std::optional<TMXMapInfo> info = TMXMapInfo::parse(tmx);
    if (!info) return nullptr;
    return createObjectWith<TMXTiledMap>(
        [&](TMXTiledMap& map) { return map.build(std::move(*info), resourcePath); });
}

bool TMXTiledMap::build(TMXMapInfo info, const std::string& resourcePath) {
    info_ = std::move(info);
    setContentSize(
        Size(info_.mapSize.width * info_.tileSize.width, info_.mapSize.height * info_.tileSize.height));
    int z = 0;
    for (TMXLayerInfo& layer : info_.layers) {
        const TMXTilesetInfo* tileset = tilesetFor(layer, info_.tilesets);
        Texture* texture = nullptr;
        if (tileset && !tileset->imageSource.empty())
            texture = TextureCache::getInstance()->addImage(joinPath(resourcePath, tileset->imageSource));
        addChild(TMXLayer::create(std::move(layer), tileset, texture, info_.tileSize), z++);
    }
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
