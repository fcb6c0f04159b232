#pragma once
// Every armature the game added, by the name written in its skeleton file, with its sprite sheet loaded.

#include <map>
#include <memory>
#include <string>

#include "engine/armature/ArmatureData.h"

namespace tern {

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    // Forgets everything (tests, shutdown); armatures on stage keep their own data.
    static void destroyInstance();

    // Loads the sheet's frames (unless the sheet is loaded already) and the skeleton. A skeleton added
    // before is kept as it is. False, with a log line, when the skeleton cannot be read or is broken.
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& skeletonXmlPath);
    // Forgets the skeleton of that file, and its sheet when this manager loaded it.
    void removeArmatureFileInfo(const std::string& skeletonXmlPath);

    // Null when no armature of that name was added.
    const ArmatureData* getArmatureData(const std::string& name) const;
    std::shared_ptr<const ArmatureData> shareArmatureData(const std::string& name) const;
    size_t armatureCount() const { return armatures_.size(); }

private:
    struct FileInfo {
        std::shared_ptr<const ArmatureData> data;
        std::string plistPath;
        bool loadedSheet = false;
    };

    std::map<std::string, FileInfo> files_;  // by skeleton path
    std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
};

}  // namespace tern
