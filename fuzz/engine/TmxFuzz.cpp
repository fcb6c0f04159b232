// TMX text, as the map streaming reads a level chunk: the map, its layers drawn once, its object groups.
#include "engine/base/Dictionary.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/sprites/TextureCache.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "fuzz/support/FuzzTarget.h"

namespace {

// The tileset images the seeds name, registered as generated pixels so that no input reads an image
// file and every layer builds its quads as in the game.
const std::string& resourceFolder() {
    static const fuzz::ScratchDir folder("tmx");
    static const bool registered = [] {
        for (const char* image : {"chunk-tiles.png", "tiles.png"}) {
            tern::Texture* texture =
                tern::Texture::createWithPixels(128, 32, std::vector<uint8_t>(128 * 32 * 4, 255), image);
            tern::TextureCache::getInstance()->addTexture(texture, folder.file(image));
        }
        return true;
    }();
    (void)registered;
    return folder.path();
}

void readLayers(const tern::TMXTiledMap& map) {
    tern::NullRenderer renderer;
    for (tern::TMXLayer* layer : map.getLayers()) {
        const tern::Size size = layer->getLayerSize();
        // Corners and just outside them: the lookups the terrain makes at a chunk's edges.
        for (float col : {-1.0f, 0.0f, size.width - 1, size.width})
            for (float row : {-1.0f, 0.0f, size.height - 1, size.height})
                layer->tileGIDAt(tern::Point(col, row));
        layer->propertyNamed("type");
        layer->draw(renderer, tern::AffineTransform::identity());
    }
}

void readObjects(const tern::TMXTiledMap& map) {
    for (tern::Ref* item : *map.getObjectGroups()) {
        auto* group = static_cast<tern::TMXObjectGroup*>(item);
        group->propertyNamed("type");
        for (tern::Ref* object : *group->getObjects()) {
            auto* fields = static_cast<tern::Dictionary*>(object);
            for (const char* key : {"x", "y", "width", "height", "name", "type"}) fields->valueForKey(key);
        }
        if (group->getObjects()->count() > 0) group->objectNamed("");
    }
}

}  // namespace

FUZZ_TARGET(Tmx) {
    const std::string& folder = resourceFolder();
    if (tern::TMXTiledMap* map = tern::TMXTiledMap::createWithXML(input, folder)) {
        readLayers(*map);
        readObjects(*map);
        map->propertyNamed("name");
    }
    tern::AutoreleasePool::shared().drain();
}
