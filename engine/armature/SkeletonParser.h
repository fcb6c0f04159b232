#pragma once
// Reads a skeleton file (see SkeletonFormat.md) into ArmatureData; a broken file gives nothing.

#include <memory>
#include <string>

#include "engine/armature/ArmatureData.h"

namespace tinyxml2 {
class XMLElement;
}

namespace tern {

class SkeletonParser {
public:
    // The armature described by `text`, or null with one log line naming `source` and the first fault.
    static std::shared_ptr<const ArmatureData> parse(const std::string& text, const std::string& source);

private:
    bool parseArmature(const tinyxml2::XMLElement& root);
    bool parseBone(const tinyxml2::XMLElement& element);
    bool parseDisplay(const tinyxml2::XMLElement& element, BoneData& bone);
    bool resolveParents();
    bool parseMovement(const tinyxml2::XMLElement& element);
    bool parseTrack(const tinyxml2::XMLElement& element, MovementData& movement);
    bool parseKey(const tinyxml2::XMLElement& element, const BoneData& bone, BoneTrack& track);
    bool parseEvent(const tinyxml2::XMLElement& element, MovementData& movement);
    bool finishMovement(MovementData& movement, bool hasDuration, bool hasTween);
    int boneIndexOrSkip(const char* boneName, const char* what);

    bool readName(const tinyxml2::XMLElement& element, const char* attribute, std::string& out);
    bool readFloat(const tinyxml2::XMLElement& element, const char* attribute, float& out);
    bool readInt(const tinyxml2::XMLElement& element, const char* attribute, int& out);
    bool fail(const std::string& message);

    std::string source_;
    std::string error_;
    ArmatureData data_;
    std::vector<std::string> parentNames_;
};

}  // namespace tern
