/*
 * Parses skeleton files once and keeps the results under two keys. files_ goes by skeleton path
 * and records what a removal has to undo, while armatures_ goes by the name written in the file
 * and answers lookups. Both maps share ownership of the same data, so a later file can take over a
 * name while the earlier file's record stays intact.
 */
#include "engine/armature/ArmatureDataManager.h"

#include "engine/armature/SkeletonParser.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace tern {

namespace {
std::unique_ptr<ArmatureDataManager> g_instance;
}

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!g_instance) g_instance.reset(new ArmatureDataManager());
    return g_instance.get();
}

void ArmatureDataManager::destroyInstance() {
    g_instance.reset();
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& skeletonXmlPath) {
    if (files_.count(skeletonXmlPath)) return true;
    std::string text = FileUtils::getInstance()->getStringFromFile(skeletonXmlPath);
    if (text.empty()) {
        log(LogLevel::Error, "armature %s: cannot read the skeleton file", skeletonXmlPath.c_str());
        return false;
    }
    std::shared_ptr<const ArmatureData> data = SkeletonParser::parse(text, skeletonXmlPath);
    if (!data) return false;
    // The sheet is touched only after the skeleton parsed, so a broken skeleton leaves no sheet
    // loaded behind it.
    FileInfo info{data, plistPath, false};
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (!frames->isSheetLoaded(plistPath))
        info.loadedSheet = frames->addSpriteFramesWithFile(plistPath, imagePath);
    if (armatures_.count(data->name))
        log(LogLevel::Warning, "armature \"%s\" from %s replaces the one added before", data->name.c_str(),
            skeletonXmlPath.c_str());
    armatures_[data->name] = data;
    files_.emplace(skeletonXmlPath, std::move(info));
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& skeletonXmlPath) {
    auto it = files_.find(skeletonXmlPath);
    if (it == files_.end()) return;
    const FileInfo& info = it->second;
    auto named = armatures_.find(info.data->name);
    // The name may belong to another file by now: if a.xml and then b.xml both define "hero",
    // removing a.xml must leave b.xml's entry.
    if (named != armatures_.end() && named->second == info.data) armatures_.erase(named);
    if (info.loadedSheet) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(info.plistPath);
    files_.erase(it);
}

const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it != armatures_.end() ? it->second.get() : nullptr;
}

// The shared pointer keeps the data alive after a removal or replacement, whereas the raw one from
// getArmatureData does not.
std::shared_ptr<const ArmatureData> ArmatureDataManager::shareArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it != armatures_.end() ? it->second : nullptr;
}

}  // namespace tern
