/*
 * Builds animation keys from a fixed table of named movements. Motions::apply looks a name up in
 * table() and runs its function, which calls the local track() once for each bone it moves;
 * track() turns fractions of the duration into whole frames and appends the keys to the movement.
 * The duration must therefore be set before apply() is called. Poses are written for a figure
 * looking right, and the facing factor mirrors them on the way out. knows() and names() read the
 * same table, so a new entry there is enough for all three.
 */
#include "tools/assetgen/Motions.h"

#include <cmath>
#include <functional>
#include <map>

namespace assetgen {

namespace {

// One pose at a fraction of the movement; the key lands on the nearest whole frame.
struct Pose {
    // Fraction of the duration, 0 at the start and 1 at the end. The poses of one list must
    // ascend, because track() drops a key that does not move forward.
    float at = 0;
    // The table fills poses by position, so the order of these fields matters to its entries:
    // {0.5f, 0, 3} means y = 3 halfway through. Whatever an entry leaves out stays neutral, which
    // makes a bare {1} a return to the rest pose at full opacity.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 255;
};

// Appends to the keys the bone already has in this movement. Mirroring changes the sign of x and
// rotation, while y, scale and alpha are the same both ways: with facing -1, x 8 and rotation 110
// become -8 and -110.
void track(MovementDef& m, const std::string& bone, float facing, std::initializer_list<Pose> poses) {
    std::vector<KeyDef>& keys = m.track(bone);
    for (const Pose& p : poses) {
        KeyDef k;
        // With a duration of 20, poses at 0, 0.35, 0.7 and 1 land on frames 0, 7, 14 and 20.
        k.frame = int(std::lround(p.at * m.duration));
        k.x = p.x * facing, k.y = p.y, k.rotation = p.rotation * facing;
        k.scaleX = p.scaleX, k.scaleY = p.scaleY, k.alpha = p.alpha;
        // Frames must rise strictly, and the earlier pose wins a shared frame. In a movement of 2
        // frames, poses at 0, 0.25, 0.5, 0.75 and 1 round to 0, 1, 1, 2 and 2, so those at 0.5 and
        // 1 are dropped.
        if (!keys.empty() && keys.back().frame >= k.frame) continue;  // too short a movement for this key
        keys.push_back(k);
    }
}

using Motion = std::function<void(MovementDef&, float)>;

// Built on the first call and kept for the rest of the run, so lookups do not depend on the order
// in which static objects of different files are initialised.
const std::map<std::string, Motion>& table() {
    static const std::map<std::string, Motion> motions = {
        // Figures.
        {"idle",
         [](MovementDef& m, float f) {
             // The last pose equals the first on both bones, so the movement can repeat without a
             // jump.
             track(m, "body", f, {{0}, {0.5f, 0, 3}, {1}});
             track(m, "head", f, {{0, 0, 0, -3}, {0.5f, 0, 0, 3}, {1, 0, 0, -3}});
         }},
        {"run",
         [](MovementDef& m, float f) {
             // The body peaks twice in a cycle while weapon and head swing once, in opposite
             // directions; all three tracks end where they began.
             track(m, "body", f, {{0}, {0.25f, 0, 5, 4}, {0.5f}, {0.75f, 0, 5, 4}, {1}});
             track(m, "weapon", f, {{0, 0, 0, -15}, {0.5f, 0, 0, 15}, {1, 0, 0, -15}});
             track(m, "head", f, {{0, 0, 0, 3}, {0.5f, 0, 0, -3}, {1, 0, 0, 3}});
         }},
        {"jump",
         [](MovementDef& m, float f) {
             track(m, "body", f, {{0, 0, 0, 0, 1.1f, 0.85f}, {0.3f, 0, 6, -10, 0.9f, 1.15f}, {1, 0, 4, -6}});
             track(m, "weapon", f, {{0}, {1, 0, 0, -40}});
         }},
        {"roll",
         [](MovementDef& m, float f) {
             // Ends at 360 rather than 0: the figure looks as it did at the start, but the angle
             // keeps growing from key to key instead of turning back.
             track(m, "body", f,
                   {{0}, {0.25f, 0, 4, 90}, {0.5f, 0, 6, 180}, {0.75f, 0, 4, 270}, {1, 0, 0, 360}});
         }},
        {"fall",
         [](MovementDef& m, float f) {
             track(m, "body", f, {{0, 0, 0, 6}, {0.5f, 0, -2, 9}, {1, 0, 0, 6}});
             track(m, "weapon", f, {{0, 0, 0, -50}, {0.5f, 0, 0, -60}, {1, 0, 0, -50}});
         }},
        {"land",
         [](MovementDef& m, float f) {
             track(m, "body", f, {{0, 0, -4, 0, 1.2f, 0.75f}, {0.5f, 0, 2, 0, 0.95f, 1.05f}, {1}});
         }},
        {"dash",
         [](MovementDef& m, float f) {
             track(m, "body", f,
                   {{0, 0, 0, 14, 1.15f, 0.9f}, {0.5f, 2, 1, 16, 1.2f, 0.88f}, {1, 0, 0, 14, 1.15f, 0.9f}});
             track(m, "weapon", f, {{0, 0, 0, 70}, {1, 0, 0, 70}});
         }},
        {"swing",
         [](MovementDef& m, float f) {
             // The stroke covers 190 degrees, from -80 to 110, in the first 35% of the time; the
             // weapon then lingers near 100 before it returns to rest.
             track(m, "weapon", f, {{0, 0, 0, -80}, {0.35f, 0, 0, 110}, {0.7f, 0, 0, 100}, {1}});
             track(m, "body", f, {{0}, {0.35f, 8, 0, 8}, {1}});
         }},
        {"backswing",
         [](MovementDef& m, float f) {
             track(m, "weapon", f, {{0, 0, 0, 110}, {0.35f, 0, 0, -70}, {0.7f, 0, 0, -60}, {1}});
             track(m, "body", f, {{0}, {0.35f, 6, 2, -6}, {1}});
         }},
        {"stab",
         [](MovementDef& m, float f) {
             track(m, "weapon", f, {{0, -10}, {0.3f, 26, 0, 0, 1.3f, 1}, {0.7f, 20}, {1}});
             track(m, "body", f, {{0}, {0.3f, 10}, {1}});
         }},
        {"whirl",
         [](MovementDef& m, float f) {
             // Two full turns in steps of 180 degrees, with the weapon enlarged in between and
             // back at normal size at the end.
             track(m, "weapon", f,
                   {{0},
                    {0.25f, 0, 0, 180, 1.3f, 1.3f},
                    {0.5f, 0, 0, 360, 1.3f, 1.3f},
                    {0.75f, 0, 0, 540, 1.3f, 1.3f},
                    {1, 0, 0, 720}});
             track(m, "body", f, {{0}, {0.5f, 0, 6, 0, 1.1f, 1.1f}, {1}});
         }},
        {"shoot",
         [](MovementDef& m, float f) {
             track(m, "body", f, {{0}, {0.4f, -6, 0, -6}, {0.55f, 6, 0, 4}, {1}});
             track(m, "weapon", f, {{0}, {0.4f, 0, 0, -30, 1.2f, 1.2f}, {0.55f, 12, 0, 0, 1.4f, 1.4f}, {1}});
         }},
        {"hurt",
         [](MovementDef& m, float f) {
             track(m, "body", f,
                   {{0, 0, 0, 0, 1, 1, 255},
                    {0.2f, -10, 0, -12, 1, 1, 120},
                    {0.4f, -6, 0, -6, 1, 1, 255},
                    {0.6f, -8, 0, -8, 1, 1, 120},
                    {1}});
         }},
        {"die",
         [](MovementDef& m, float f) {
             // Unlike the other figure motions it does not come back: the body ends lying on its
             // side with alpha 0.
             track(m, "body", f,
                   {{0}, {0.3f, -6, 10, -30}, {0.7f, -16, -20, -90, 1, 1, 200}, {1, -18, -24, -90, 1, 1, 0}});
         }},
        // Effects: the "fx" bone, which shows the movement's own picture.
        {"burst",
         [](MovementDef& m, float f) {
             track(m, "fx", f,
                   {{0, 0, 0, 0, 0.4f, 0.4f}, {0.4f, 0, 0, 0, 1.2f, 1.2f, 230}, {1, 0, 0, 0, 1.4f, 1.4f, 0}});
         }},
        {"pulse",
         [](MovementDef& m, float f) {
             track(m, "fx", f,
                   {{0, 0, 0, 0, 0.9f, 0.9f, 200},
                    {0.5f, 0, 0, 0, 1.1f, 1.1f, 255},
                    {1, 0, 0, 0, 0.9f, 0.9f, 200}});
         }},
        {"spin",
         [](MovementDef& m, float f) {
             track(m, "fx", f,
                   {{0}, {0.25f, 0, 0, 90}, {0.5f, 0, 0, 180}, {0.75f, 0, 0, 270}, {1, 0, 0, 360}});
         }},
        {"flash",
         [](MovementDef& m, float f) {
             track(m, "fx", f,
                   {{0, 0, 0, 0, 1, 1, 0}, {0.2f, 0, 0, 0, 1.1f, 1.1f, 255}, {1, 0, 0, 0, 1.25f, 1.25f, 0}});
         }},
        {"rise",
         [](MovementDef& m, float f) {
             track(m, "fx", f,
                   {{0, 0, 0, 0, 0.6f, 0.6f}, {0.3f, 0, 20, 0, 1.1f, 1.1f}, {1, 0, 50, 0, 1, 1, 0}});
         }},
        {"fadein",
         [](MovementDef& m, float f) {
             // The x offset is mirrored as well, so with facing -1 the picture comes in from +60
             // instead of -60.
             track(m, "fx", f, {{0, -60, 0, 0, 1, 1, 0}, {1}});
         }},
        {"fadeout",
         [](MovementDef& m, float f) {
             track(m, "fx", f, {{0}, {1, 60, 0, 0, 1, 1, 0}});
         }},
        {"drift",
         [](MovementDef& m, float f) {
             track(m, "fx", f, {{0, -8}, {0.5f, 8, 4}, {1, -8}});
         }},
        {"hold",
         [](MovementDef& m, float f) {
             track(m, "fx", f, {{0}, {0.5f, 0, 2}, {1}});
         }},
        {"blink",
         [](MovementDef& m, float f) {
             track(m, "fx", f, {{0}, {0.5f, 0, 0, 0, 1, 1, 70}, {1}});
         }},
        {"strike",
         [](MovementDef& m, float f) {
             // Grows from a tenth of its height to full size, then flickers through alpha 255, 90
             // and 255 before it fades out.
             track(m, "fx", f,
                   {{0, 0, 0, 0, 1, 0.1f},
                    {0.15f, 0, 0, 0, 1, 1},
                    {0.3f, 0, 0, 0, 1, 1, 90},
                    {0.45f, 0, 0, 0, 1, 1, 255},
                    {1, 0, 0, 0, 1, 1, 0}});
         }},
        {"spring",
         [](MovementDef& m, float f) {
             track(m, "fx", f,
                   {{0, 0, -30, 0, 1, 0.2f}, {0.25f, 0, 4, 0, 1, 1.15f}, {0.45f, 0, 0, 0, 1, 1}, {1}});
         }},
        {"pop",
         [](MovementDef& m, float f) {
             // The two bare poses at 0.3 and 0.85 are equal, which holds the picture still between
             // them; without the second, the fade would start at 0.3.
             track(m, "fx", f,
                   {{0, 0, 0, 0, 2.2f, 2.2f, 0},
                    {0.2f, 0, 0, 0, 0.9f, 0.9f},
                    {0.3f},
                    {0.85f},
                    {1, 0, 10, 0, 1, 1, 0}});
         }},
        {"sweep",
         [](MovementDef& m, float f) {
             track(m, "fx", f, {{0, -50, 0, 0, 1, 1, 0}, {0.5f, 0, 0, 0, 1, 1, 255}, {1, 50, 0, 0, 1, 1, 0}});
         }},
        {"wobble",
         [](MovementDef& m, float f) {
             track(m, "fx", f, {{0, 0, 0, -4}, {0.5f, 0, 0, 4}, {1, 0, 0, -4}});
         }},
        {"open",
         [](MovementDef& m, float f) {
             track(m, "fx", f, {{0}, {0.3f, 0, -4, 0, 1.2f, 0.8f}, {0.6f, 0, 6, 0, 0.9f, 1.2f}, {1}});
         }},
        {"logo",
         [](MovementDef& m, float f) {
             track(m, "fx", f,
                   {{0, 0, 0, -20, 0.2f, 0.2f, 0},
                    {0.3f, 0, 0, 0, 1.1f, 1.1f},
                    {0.4f},
                    {0.9f},
                    {1, 0, 0, 0, 1, 1, 0}});
         }},
    };
    return motions;
}

}  // namespace

bool Motions::knows(const std::string& motion) {
    return table().count(motion) != 0;
}

// Names come out in alphabetical order, the order of the map's keys.
std::vector<std::string> Motions::names() {
    std::vector<std::string> out;
    for (const auto& entry : table()) out.push_back(entry.first);
    return out;
}

// An unknown name leaves the movement as it was and reports nothing, so callers that need to tell
// must ask knows() first.
void Motions::apply(const std::string& motion, MovementDef& movement, float facing) {
    auto it = table().find(motion);
    if (it != table().end()) it->second(movement, facing);
}

}  // namespace assetgen
