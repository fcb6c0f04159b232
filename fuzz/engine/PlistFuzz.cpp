// Property-list XML twice over: the value tree every reader of a plist gets, and a sprite sheet loaded
// from it as the resource loading does, frames and all.
#include "engine/files/PropertyList.h"
#include "engine/render/Texture.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "fuzz/support/FuzzTarget.h"

namespace {

// Checks a value and, by recursion, everything nested in it. The conversions run on values of
// every kind and their results are ignored: they only have to return.
void walk(const tern::PlistValue& value, const char* target) {
    value.asString();
    value.asInteger();
    value.asReal();
    value.asBoolean();
    if (value.isDict() && value.keys().size() != value.items().size())
        fuzz::fail(target, "a dictionary with a different number of keys and values");
    // Each listed key must lead to a value, also when the input repeats a key.
    if (value.isDict())
        for (const std::string& key : value.keys())
            if (!value.find(key)) fuzz::fail(target, "a dictionary that cannot find its own key " + key);
    for (const tern::PlistValue& item : value.items()) walk(item, target);
}

void loadSheet(const std::string& input) {
    static const fuzz::ScratchDir folder("plist");
    static tern::Texture* texture = [] {
        tern::Texture* made =
            tern::Texture::createWithPixels(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255), "sheet");
        // The texture is shared by all runs, so it needs its own reference to outlive the pool
        // drain that ends each one.
        made->retain();
        return made;
    }();
    const std::string path = folder.file("sheet.plist");
    fuzz::writeFile(path, input);
    tern::SpriteFrameCache* cache = tern::SpriteFrameCache::getInstance();
    if (cache->addSpriteFramesWithFile(path, texture)) {
        for (const std::string& name : cache->frameNamesOfFile(path)) {
            tern::SpriteFrame* frame = cache->spriteFrameByName(name);
            // Checked before getRect, which needs a frame.
            if (!frame) fuzz::fail("Plist", "a listed frame is missing: " + name);
            frame->getRect();
        }
        cache->removeSpriteFramesFromFile(path);
    }
    // Runs for refused sheets too, so the next input starts with a new cache.
    tern::SpriteFrameCache::destroyInstance();
}

}  // namespace

FUZZ_TARGET(Plist) {
    walk(tern::PropertyList::parse(input, "fuzz input"), "Plist");
    loadSheet(input);
    // Drained last, once nothing here uses autoreleased objects any more, so they do not pile up
    // over many inputs.
    tern::AutoreleasePool::shared().drain();
}
