#pragma once
// Frames of loaded sprite sheets by name, and which sheet each came from.

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/files/PropertyList.h"
#include "engine/sprites/SpriteFrame.h"

namespace tern {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loads a texture-atlas property list (formats 0 to 3). The texture is the one its metadata names,
    // looked up next to the sheet, else the sheet's name with ".png"; ".pvr.ccz" stands for ".png".
    // Loading a sheet again only restores frames removed since. False (and a log line) when the sheet
    // or its texture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture given as an asset name.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureName);
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    // Reads a sheet that is about to be loaded and starts decoding its texture on a worker, so that
    // addSpriteFramesWithFile(plist) later finds both ready. Nothing is added to the cache yet.
    void prefetchSpriteFramesWithFile(const std::string& plist);
    // Removes the frames that sheet added and that were not replaced since by another sheet's.
    void removeSpriteFramesFromFile(const std::string& plist);
    bool isSheetLoaded(const std::string& plist) const;
    // The frame names of a loaded sheet in the order the file lists them, each alias after its frame.
    std::vector<std::string> frameNamesOfFile(const std::string& plist) const;

    // Null and one log line when there is no such frame.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    // Quiet lookup.
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t count() const { return frames_.size(); }

private:
    struct Sheet {
        std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> frames;
    };
    static std::string sheetKey(const std::string& plist);
    static std::string textureNameFor(const std::string& plist, const PlistValue& metadata);
    // The sheet's property list, read ahead or now.
    PlistValue readSheet(const std::string& plist);
    bool loadSheet(const std::string& plist, const PlistValue& root, Texture* texture);
    // Puts back the frames of a sheet loaded before; false when it was not.
    bool restoreSheet(const std::string& plist);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, Sheet> sheets_;
    std::map<std::string, PlistValue> prefetched_;
};

}  // namespace tern
