#pragma once
// A tile map built from TMX text: tile layers as drawable nodes, object groups as dictionaries of texts.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace tern {

class Texture;

// The objects of one object group; each object is a Dictionary of its fields ("x", "y", "width", "height",
// "name", "type" and custom properties) as texts, with y measured from the map's bottom edge.
class TMXObjectGroup : public Ref {
public:
    static TMXObjectGroup* create(TMXObjectGroupInfo&& info);

    const std::string& getGroupName() const { return name_; }
    Array* getObjects() const { return objects_.get(); }
    // The first object with this "name"; null when none.
    Dictionary* objectNamed(const std::string& name) const;
    std::string propertyNamed(const std::string& name) const;

private:
    friend class ObjectFactory;
    TMXObjectGroup() = default;
    bool init(TMXObjectGroupInfo&& info);

    std::string name_;
    TMXProperties properties_;
    RefPtr<Array> objects_;
};

// One tile layer, each tile drawn from the texture of its own tile set, turned as its flip flags say.
class TMXLayer : public Node {
public:
    using Tilesets = std::shared_ptr<const std::vector<TMXTilesetInfo>>;
    // `textureFor` gives the texture of a tile set by its index, for those the layer draws from.
    static TMXLayer* create(TMXLayerInfo&& layer, Tilesets tilesets,
                            const std::function<Texture*(size_t tileset)>& textureFor, Size tileSize);

    const std::string& getLayerName() const { return info_.name; }
    Size getLayerSize() const {
        return Size(static_cast<float>(info_.width), static_cast<float>(info_.height));
    }
    // The gid at a tile coordinate (column, row from the top), without its flip flags; 0 outside the
    // layer or for an empty tile.
    uint32_t tileGIDAt(const Point& tileCoordinate) const;
    // The flip flags (kTMXFlipHorizontal, kTMXFlipVertical, kTMXFlipDiagonal) of the tile there.
    uint32_t tileFlagsAt(const Point& tileCoordinate) const;
    // The texture of the first tile set the layer draws from; null when it draws none.
    Texture* getTexture() const { return textures_.empty() ? nullptr : textures_[0].get(); }
    const std::vector<RefPtr<Texture>>& getTextures() const { return textures_; }
    std::string propertyNamed(const std::string& name) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDescription& description) const override;

private:
    // A drawn tile: where it lies in layer space, and the texture coordinates of its corners in the
    // order bottom-left, bottom-right, top-left, top-right.
    struct Quad {
        Rect rect;
        Point uv[4];
        size_t texture;  // index into textures_
    };

    friend class ObjectFactory;
    TMXLayer() = default;
    using Node::init;
    bool init(TMXLayerInfo&& layer, Tilesets tilesets,
              const std::function<Texture*(size_t tileset)>& textureFor, Size tileSize);
    uint32_t rawGidAt(const Point& tileCoordinate) const;
    void takeTextures(const std::function<Texture*(size_t tileset)>& textureFor);
    void buildQuads();

    TMXLayerInfo info_;
    Tilesets tilesets_;
    Size tileSize_;
    std::vector<RefPtr<Texture>> textures_;
    std::vector<size_t> textureSlots_;  // per tile set: its index in textures_, or kNoTexture
    // Built when first drawn: most maps of a run are data that is never drawn.
    bool quadsBuilt_ = false;
    std::vector<Quad> quads_;
};

class TMXTiledMap : public Node {
public:
    // Builds the map from TMX text; tileset images are found in `resourcePath`. Null (and a log line) for
    // text that does not parse.
    static TMXTiledMap* createWithXML(const std::string& tmx, const std::string& resourcePath);

    const Size& getMapSize() const { return info_.mapSize; }
    const Size& getTileSize() const { return info_.tileSize; }
    TMXLayer* layerNamed(const std::string& name) const;
    std::vector<TMXLayer*> getLayers() const;
    TMXObjectGroup* objectGroupNamed(const std::string& name) const;
    Array* getObjectGroups() const { return objectGroups_.get(); }
    std::string propertyNamed(const std::string& name) const;
    const TMXProperties& getProperties() const { return info_.properties; }

    void describe(NodeDescription& description) const override;

private:
    friend class ObjectFactory;
    TMXTiledMap() = default;
    bool build(TMXMapInfo info, const std::string& resourcePath);

    TMXMapInfo info_;
    RefPtr<Array> objectGroups_;
};

}  // namespace tern
