#pragma once
// An armature as the generator builds it before writing the skeleton XML: bones with their displays,
// movements with one key track per animated bone, and frame events.

#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/SheetWriter.h"

namespace assetgen {

struct DisplayDef {
    std::string frame;
    float x = 0, y = 0;
    bool additive = false;
};

struct BoneDef {
    std::string name;
    std::string parent;
    int z = 0;
    float x = 0, y = 0, rotation = 0;
    int restDisplay = 0;  // -1 hides the bone at rest
    std::vector<DisplayDef> displays;
};

struct KeyDef {
    int frame = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 255;
    int display = -2;  // -2: keep the previous key's display
};

struct EventDef {
    int frame = 0;
    std::string name;
};

struct MovementDef {
    std::string name;
    int duration = 1;
    bool loop = false;
    std::string easing = "linear";
    std::vector<std::pair<std::string, std::vector<KeyDef>>> tracks;  // bone -> keys, in file order
    std::vector<EventDef> events;

    std::vector<KeyDef>& track(const std::string& bone);
};

struct ArmatureDef {
    std::string name;
    std::string kind;  // hero, enemy, boss, effect
    int width = 0, height = 0;
    std::vector<BoneDef> bones;
    std::vector<MovementDef> movements;
    std::vector<NamedImage> pictures;  // the armature's own sprite sheet

    BoneDef* bone(const std::string& name);
    MovementDef* movement(const std::string& name);
};

class SkeletonXml {
public:
    static std::string write(const ArmatureDef& armature);
};

}  // namespace assetgen
