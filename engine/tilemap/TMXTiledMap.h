#pragma once
// A tile map built from TMX text: tile layers as drawable nodes, object groups as dictionaries of texts.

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

// One tile layer, drawn from its tileset's texture.
class TMXLayer : public Node {
public:
    static TMXLayer* create(TMXLayerInfo&& layer, const TMXTilesetInfo* tileset, Texture* texture,
                            Size tileSize);

    const std::string& getLayerName() const { return info_.name; }
    Size getLayerSize() const {
        return Size(static_cast<float>(info_.width), static_cast<float>(info_.height));
    }
    // The gid at a tile coordinate (column, row from the top); 0 outside the layer or for an empty tile.
    uint32_t tileGIDAt(const Point& tileCoordinate) const;
    Texture* getTexture() const { return texture_.get(); }
    std::string propertyNamed(const std::string& name) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDescription& description) const override;

private:
    friend class ObjectFactory;
    TMXLayer() = default;
    bool init(TMXLayerInfo&& layer, const TMXTilesetInfo* tileset, Texture* texture, Size tileSize);
    void buildQuads();

    TMXLayerInfo info_;
    TMXTilesetInfo tileset_;
    bool hasTileset_ = false;
    Size tileSize_;
    RefPtr<Texture> texture_;
    std::vector<Rect> tileRects_;  // in layer space, one per drawn tile
    std::vector<Rect> uvRects_;    // the same tiles in texture coordinates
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
