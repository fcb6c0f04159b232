/*
 * Finds or adds parts of an armature while it is being built, and writes the finished one as XML.
 * SkeletonXml::write() puts the bones before the movements, and the helpers append to one string
 * in the order of the vectors. Offsets, rotations, scales and alpha are left out when close to
 * their default, so a reader must assume the same values: 0, 1 for scale and 255 for alpha.
 */
#include "tools/assetgen/SkeletonModel.h"

#include <cmath>
#include <cstdio>

#include "engine/files/PropertyList.h"

namespace assetgen {

namespace {

std::string num(float v) {
    char buf[32];
    // Values that would round to zero become 0 first, otherwise -0.001 would end up as "-0".
    std::snprintf(buf, sizeof buf, "%.2f", std::fabs(v) < 0.005f ? 0.0f : v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    // Stripping zeros stops at the point, so 1.50 gives "1.5" and 100.00 gives "100", not "1".
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string attr(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + tern::PropertyList::escape(value) + "\"";
}

std::string numAttr(const char* name, float value, float fallback) {
    return std::fabs(value - fallback) < 0.005f ? std::string() : attr(name, num(value));
}

void writeBone(std::string& out, const BoneDef& b) {
    out += "  <bone" + attr("name", b.name) + (b.parent.empty() ? "" : attr("parent", b.parent)) +
           attr("z", std::to_string(b.z)) + numAttr("x", b.x, 0) + numAttr("y", b.y, 0) +
           numAttr("rotation", b.rotation, 0) + attr("display", std::to_string(b.restDisplay)) + ">\n";
    for (const DisplayDef& d : b.displays)
        out += "    <display" + attr("frame", d.frame) + numAttr("x", d.x, 0) + numAttr("y", d.y, 0) +
               (d.additive ? attr("blend", "add") : "") + "/>\n";
    out += "  </bone>\n";
}

// Display -2 leaves the attribute out, while -1 is written like any other index.
void writeKey(std::string& out, const KeyDef& k) {
    out += "      <key" + attr("frame", std::to_string(k.frame)) + numAttr("x", k.x, 0) +
           numAttr("y", k.y, 0) + numAttr("rotation", k.rotation, 0) + numAttr("scaleX", k.scaleX, 1) +
           numAttr("scaleY", k.scaleY, 1) + numAttr("alpha", k.alpha, 255) +
           (k.display == -2 ? "" : attr("display", std::to_string(k.display))) + "/>\n";
}

void writeMovement(std::string& out, const MovementDef& m) {
    out += "  <movement" + attr("name", m.name) + attr("duration", std::to_string(m.duration)) +
           attr("loop", m.loop ? "1" : "0") + attr("tweenEasing", m.easing) + ">\n";
    for (const auto& [bone, keys] : m.tracks) {
        out += "    <track" + attr("bone", bone) + ">\n";
        for (const KeyDef& k : keys) writeKey(out, k);
        out += "    </track>\n";
    }
    for (const EventDef& e : m.events)
        out += "    <event" + attr("frame", std::to_string(e.frame)) + attr("name", e.name) + "/>\n";
    out += "  </movement>\n";
}

}  // namespace

// A missing track is added empty. The returned reference holds until a track for another bone is
// added, which may move the existing ones.
std::vector<KeyDef>& MovementDef::track(const std::string& bone) {
    for (auto& entry : tracks)
        if (entry.first == bone) return entry.second;
    tracks.emplace_back(bone, std::vector<KeyDef>());
    return tracks.back().second;
}

// The first match wins, and null means no such bone. The pointer goes stale when `bones` grows.
BoneDef* ArmatureDef::bone(const std::string& n) {
    for (BoneDef& b : bones)
        if (b.name == n) return &b;
    return nullptr;
}

MovementDef* ArmatureDef::movement(const std::string& n) {
    for (MovementDef& m : movements)
        if (m.name == n) return &m;
    return nullptr;
}

// The armature's kind, size and pictures do not go into this text.
std::string SkeletonXml::write(const ArmatureDef& a) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<armature" + attr("name", a.name) +
                      attr("version", "1") + ">\n";
    for (const BoneDef& b : a.bones) writeBone(out, b);
    for (const MovementDef& m : a.movements) writeMovement(out, m);
    return out + "</armature>\n";
}

}  // namespace assetgen
