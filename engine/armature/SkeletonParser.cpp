/*
 * Turns skeleton XML into an ArmatureData, giving up on the whole file at the first error. parse
 * uses a fresh parser per call and goes through bones, parent links and then movements; a failing
 * step records its message through fail, and the false return unwinds back to parse. Bones come
 * first because tracks and events are stored with bone indices and keys are checked against the
 * bone's displays. The number readers leave their output alone when an attribute is absent, so
 * whatever was set beforehand acts as the default.
 */
#include "engine/armature/SkeletonParser.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"

namespace tern {

using tinyxml2::XMLElement;

std::shared_ptr<const ArmatureData> SkeletonParser::parse(const std::string& text,
                                                          const std::string& source) {
    SkeletonParser parser;
    parser.source_ = source;
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        parser.fail(std::string("not well-formed XML: ") + document.ErrorStr());
    } else if (!document.RootElement() || std::string(document.RootElement()->Name()) != "armature") {
        parser.fail("the root element is not <armature>");
    } else {
        parser.parseArmature(*document.RootElement());
    }
    // error_ alone decides the outcome. The result of parseArmature can be ignored because a false
    // return always comes with a recorded message.
    if (!parser.error_.empty()) {
        log(LogLevel::Error, "armature %s: %s; the file is ignored", source.c_str(), parser.error_.c_str());
        return nullptr;
    }
    return std::make_shared<const ArmatureData>(std::move(parser.data_));
}

bool SkeletonParser::parseArmature(const XMLElement& root) {
    if (!readName(root, "name", data_.name)) return false;
    for (const XMLElement* e = root.FirstChildElement("bone"); e; e = e->NextSiblingElement("bone"))
        if (!parseBone(*e)) return false;
    if (data_.bones.empty()) return fail("the armature has no bones");
    // Runs once all bones are read, so a child may be listed before its parent in the file.
    if (!resolveParents()) return false;
    for (const XMLElement* e = root.FirstChildElement("movement"); e; e = e->NextSiblingElement("movement"))
        if (!parseMovement(*e)) return false;
    return true;
}

bool SkeletonParser::parseBone(const XMLElement& element) {
    BoneData bone;
    if (!readName(element, "name", bone.name)) return false;
    // Parents, tracks and events refer to bones by name and findBone returns the first match, so a
    // second bone of that name could never be reached.
    if (data_.findBone(bone.name) >= 0) return fail("duplicate bone \"" + bone.name + "\"");
    const char* parent = element.Attribute("parent");
    if (!readInt(element, "z", bone.z) || !readFloat(element, "x", bone.rest.x) ||
        !readFloat(element, "y", bone.rest.y) || !readFloat(element, "rotation", bone.rest.rotation) ||
        !readFloat(element, "scaleX", bone.rest.scaleX) || !readFloat(element, "scaleY", bone.rest.scaleY))
        return false;
    for (const XMLElement* e = element.FirstChildElement("display"); e; e = e->NextSiblingElement("display"))
        if (!parseDisplay(*e, bone)) return false;
    // The first display is the default, set before the attribute is read so that display="-1" can
    // still start the bone hidden.
    bone.restDisplay = bone.displays.empty() ? -1 : 0;
    if (!readInt(element, "display", bone.restDisplay)) return false;
    if (bone.restDisplay < -1 || bone.restDisplay >= static_cast<int>(bone.displays.size()))
        return fail("bone \"" + bone.name + "\" shows a display it does not have");
    // parentNames_ runs parallel to data_.bones, and an empty string marks a root. Both are
    // appended together, after the last check, so their indices agree.
    parentNames_.push_back(parent ? parent : "");
    data_.bones.push_back(std::move(bone));
    return true;
}

bool SkeletonParser::parseDisplay(const XMLElement& element, BoneData& bone) {
    DisplayData display;
    if (!readName(element, "frame", display.frameName) || !readFloat(element, "x", display.offset.x) ||
        !readFloat(element, "y", display.offset.y))
        return false;
    const char* blend = element.Attribute("blend");
    std::string mode = blend ? blend : "normal";
    if (mode != "normal" && mode != "add") return fail("unknown blend \"" + mode + "\"");
    display.additive = mode == "add";
    bone.displays.push_back(std::move(display));
    return true;
}

// Links bones to their parents and orders them so that every parent is posed before its children.
bool SkeletonParser::resolveParents() {
    const size_t count = data_.bones.size();
    for (size_t i = 0; i < count; ++i) {
        if (parentNames_[i].empty()) continue;
        data_.bones[i].parent = data_.findBone(parentNames_[i]);
        if (data_.bones[i].parent < 0)
            return fail("bone \"" + data_.bones[i].name + "\" has an unknown parent \"" + parentNames_[i] +
                        "\"");
    }
    std::vector<size_t> depth(count, 0);
    for (size_t i = 0; i < count; ++i) {
        for (int p = data_.bones[i].parent; p >= 0; p = data_.bones[static_cast<size_t>(p)].parent) {
            // depth counts the steps up to a root, at most count - 1 without a loop. With two
            // bones that are each other's parent, the third step makes 3 > 2 and fails. A bone
            // hanging below a loop is caught the same way.
            if (++depth[i] > count) return fail("bone \"" + data_.bones[i].name + "\" is its own ancestor");
        }
    }
    for (size_t i = 0; i < count; ++i) data_.updateOrder.push_back(static_cast<int>(i));
    // A parent's depth is one less than its child's, so sorting by depth puts it first. Bones
    // listed as hand, arm, body with depths 2, 1, 0 give the order 2, 1, 0; bones of equal depth
    // keep their file order.
    std::stable_sort(data_.updateOrder.begin(), data_.updateOrder.end(), [&depth](int a, int b) {
        return depth[static_cast<size_t>(a)] < depth[static_cast<size_t>(b)];
    });
    return true;
}

bool SkeletonParser::parseMovement(const XMLElement& element) {
    MovementData movement;
    int loop = 0;
    std::string easing = "linear";
    if (!readName(element, "name", movement.name)) return false;
    if (data_.findMovement(movement.name) >= 0) return fail("duplicate movement \"" + movement.name + "\"");
    if (!readInt(element, "duration", movement.duration) || !readInt(element, "loop", loop) ||
        !readInt(element, "durationTo", movement.durationTo) ||
        !readInt(element, "durationTween", movement.durationTween))
        return false;
    movement.loop = loop != 0;
    if (const char* name = element.Attribute("tweenEasing")) easing = name;
    if (!easingFromName(easing, movement.easing)) return fail("unknown tweenEasing \"" + easing + "\"");
    for (const XMLElement* e = element.FirstChildElement("track"); e; e = e->NextSiblingElement("track"))
        if (!parseTrack(*e, movement)) return false;
    for (const XMLElement* e = element.FirstChildElement("event"); e; e = e->NextSiblingElement("event"))
        if (!parseEvent(*e, movement)) return false;
    // The attribute pointers convert to bool, so these arguments say whether each attribute was
    // written, not what it holds. finishMovement needs this to tell an omitted duration from an
    // explicit one.
    if (!finishMovement(movement, element.Attribute("duration"), element.Attribute("durationTween")))
        return false;
    data_.movements.push_back(std::move(movement));
    return true;
}

bool SkeletonParser::parseTrack(const XMLElement& element, MovementData& movement) {
    int bone = boneIndexOrSkip(element.Attribute("bone"), "track");
    // boneIndexOrSkip only warns and leaves error_ empty, so this returns true and the movement
    // goes on without the track.
    if (bone < 0) return error_.empty();
    BoneTrack track;
    track.bone = bone;
    for (const XMLElement* e = element.FirstChildElement("key"); e; e = e->NextSiblingElement("key"))
        if (!parseKey(*e, data_.bones[static_cast<size_t>(bone)], track)) return false;
    // A track without keys is dropped, which lets finishMovement call keys.back() on each stored
    // track.
    if (!track.keys.empty()) movement.tracks.push_back(std::move(track));
    return true;
}

bool SkeletonParser::parseKey(const XMLElement& element, const BoneData& bone, BoneTrack& track) {
    KeyFrame key;
    // A key without a display keeps the one before it, and the first key takes the bone's rest
    // display. The other values do not carry over: after a key with x="5", a key without x is back
    // at 0.
    key.display = track.keys.empty() ? bone.restDisplay : track.keys.back().display;
    if (!element.Attribute("frame")) return fail("a key frame of bone \"" + bone.name + "\" has no frame");
    if (!readInt(element, "frame", key.frame) || !readFloat(element, "x", key.delta.x) ||
        !readFloat(element, "y", key.delta.y) || !readFloat(element, "rotation", key.delta.rotation) ||
        !readFloat(element, "scaleX", key.delta.scaleX) || !readFloat(element, "scaleY", key.delta.scaleY) ||
        !readFloat(element, "alpha", key.alpha) || !readInt(element, "display", key.display))
        return false;
    // Equal frames are refused too. The strict order also makes the last key the latest one, which
    // finishMovement relies on.
    if (!track.keys.empty() && key.frame <= track.keys.back().frame)
        return fail("key frames of bone \"" + bone.name + "\" are not in increasing order");
    if (key.frame < 0) return fail("a key frame of bone \"" + bone.name + "\" is before frame 0");
    // Bone casts alpha to an 8-bit opacity, so the range is enforced here.
    if (key.alpha < 0 || key.alpha > 255) return fail("alpha outside 0..255 on bone \"" + bone.name + "\"");
    if (key.display < -1 || key.display >= static_cast<int>(bone.displays.size()))
        return fail("a key frame of bone \"" + bone.name + "\" shows a display it does not have");
    track.keys.push_back(key);
    return true;
}

bool SkeletonParser::parseEvent(const XMLElement& element, MovementData& movement) {
    FrameEventData event;
    if (!readName(element, "name", event.name)) return false;
    if (!element.Attribute("frame")) return fail("event \"" + event.name + "\" has no frame");
    if (!readInt(element, "frame", event.frame)) return false;
    if (event.frame < 0) return fail("event \"" + event.name + "\" is before frame 0");
    // Without a bone attribute the event keeps index 0, the first bone in the file. A name that is
    // given but unknown drops the event and parsing continues.
    if (const char* boneName = element.Attribute("bone")) {
        event.bone = boneIndexOrSkip(boneName, "event");
        if (event.bone < 0) return error_.empty();
    }
    movement.events.push_back(std::move(event));
    return true;
}

// Fills in omitted durations and checks the movement as a whole, so it has to run after all tracks
// and events are in. With a last key at 20, an event at 24 and no durations written, both duration
// and durationTween become 24.
bool SkeletonParser::finishMovement(MovementData& movement, bool hasDuration, bool hasTween) {
    // Starting at 1 gives a movement whose keys all sit at frame 0 the minimum length of one
    // frame.
    int last = 1;
    for (const BoneTrack& track : movement.tracks) last = std::max(last, track.keys.back().frame);
    for (const FrameEventData& event : movement.events) last = std::max(last, event.frame);
    const std::string where = "movement \"" + movement.name + "\"";
    if (!hasDuration) movement.duration = last;
    if (movement.duration < 1) return fail(where + " is shorter than one frame");
    if (last > movement.duration) return fail(where + " has key frames or events after its end");
    // Has to follow the duration default above, because it copies the settled value.
    if (!hasTween) movement.durationTween = movement.duration;
    if (movement.durationTween < 1) return fail(where + " has a durationTween below one frame");
    if (movement.durationTo < 0) return fail(where + " has a negative durationTo");
    // Unlike keys, events may be written in any order in the file, so they are sorted here instead
    // of being refused.
    std::stable_sort(movement.events.begin(), movement.events.end(),
                     [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    return true;
}

// A missing or unknown bone name skips the element with a warning; -1 then.
int SkeletonParser::boneIndexOrSkip(const char* boneName, const char* what) {
    int bone = boneName ? data_.findBone(boneName) : -1;
    if (bone < 0)
        log(LogLevel::Warning, "armature %s: %s for unknown bone \"%s\" skipped", source_.c_str(), what,
            boneName ? boneName : "");
    return bone;
}

bool SkeletonParser::readName(const XMLElement& element, const char* attribute, std::string& out) {
    const char* value = element.Attribute(attribute);
    // An empty value counts as missing, so no bone can be named "", the string that stands for
    // having no parent.
    if (!value || !*value) return fail(std::string("<") + element.Name() + "> without " + attribute);
    out = value;
    return true;
}

bool SkeletonParser::readFloat(const XMLElement& element, const char* attribute, float& out) {
    const char* text = element.Attribute(attribute);
    if (!text) return true;
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    float value = std::strtof(text, &end);
    // The whole text has to be a number: "12px" stops at the p and fails. "inf" and "nan" are
    // accepted by strtof, so isfinite turns them away.
    if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        return fail(std::string("malformed number ") + attribute + "=\"" + text + "\"");
    out = value;
    return true;
}

bool SkeletonParser::readInt(const XMLElement& element, const char* attribute, int& out) {
    const char* text = element.Attribute(attribute);
    if (!text) return true;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    // Base 10 reads "010" as ten and stops at the x of "0x10", which then fails. The limit of one
    // million either way keeps the cast to int exact.
    if (end == text || *end != '\0' || errno == ERANGE || value < -1000000 || value > 1000000)
        return fail(std::string("malformed integer ") + attribute + "=\"" + text + "\"");
    out = static_cast<int>(value);
    return true;
}

bool SkeletonParser::fail(const std::string& message) {
    // Keeps the first message, the one closest to the cause. Returning false lets callers report
    // and leave in one statement.
    if (error_.empty()) error_ = message;
    return false;
}

}  // namespace tern
