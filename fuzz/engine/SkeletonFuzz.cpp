// Skeleton XML: the parser's promises about what it hands over, then the armature built from it and
// every movement played for a while, as an actor would.
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/SkeletonParser.h"
#include "engine/core/Director.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "fuzz/support/FuzzTarget.h"

namespace {

constexpr int kFramesPerMovement = 40;
constexpr size_t kMovementsPlayed = 6;

void check(bool promise, const std::string& what) {
    if (!promise) fuzz::fail("Skeleton", what);
}

void checkPromises(const tern::ArmatureData& data) {
    const int bones = static_cast<int>(data.bones.size());
    std::vector<bool> placed(data.bones.size(), false);
    check(data.updateOrder.size() == data.bones.size(), "the update order does not hold every bone once");
    for (int index : data.updateOrder) {
        check(index >= 0 && index < bones && !placed[static_cast<size_t>(index)], "a bad update order");
        const int parent = data.bones[static_cast<size_t>(index)].parent;
        check(parent < bones && (parent < 0 || placed[static_cast<size_t>(parent)]),
              "a child before its parent");
        placed[static_cast<size_t>(index)] = true;
    }
    for (const tern::MovementData& movement : data.movements) {
        for (const tern::BoneTrack& track : movement.tracks) {
            check(track.bone >= 0 && track.bone < bones, "a track of no bone");
            for (size_t k = 1; k < track.keys.size(); ++k)
                check(track.keys[k - 1].frame < track.keys[k].frame, "key frames out of order");
        }
        for (size_t e = 0; e < movement.events.size(); ++e) {
            check(movement.events[e].bone >= 0 && movement.events[e].bone < bones, "an event of no bone");
            check(e == 0 || movement.events[e - 1].frame <= movement.events[e].frame, "events out of order");
        }
    }
}

// The test armature's sheet, so that bones naming its frames are drawn with them.
std::string sheetFile(const char* name) {
    return std::string(RUNNER_FUZZ_FIXTURES) + "/armature/" + name;
}

void play(const std::string& skeletonPath, const std::string& name) {
    // Loaded once and for all, so that the image is not decoded again for every input.
    static const bool sheetLoaded = tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        sheetFile("tester.plist"), sheetFile("tester.png"));
    if (!sheetLoaded) fuzz::fail("Skeleton", "the test armature's sheet does not load");
    tern::ArmatureDataManager* manager = tern::ArmatureDataManager::getInstance();
    if (!manager->addArmatureFileInfo(sheetFile("tester.png"), sheetFile("tester.plist"), skeletonPath))
        return;
    if (tern::Armature* armature = tern::Armature::create(name)) {
        tern::ArmatureAnimation* animation = armature->getAnimation();
        const size_t movements =
            std::min(kMovementsPlayed, static_cast<size_t>(animation->getMovementCount()));
        for (size_t m = 0; m < movements; ++m) {
            animation->playByIndex(static_cast<int>(m));
            for (int frame = 0; frame < kFramesPerMovement; ++frame) armature->update(1.0f / 60.0f);
            for (size_t b = 0; b < armature->getBoneCount(); ++b)
                armature->getBoneBoundingBox(armature->getArmatureData().bones[b].name);
        }
    }
    manager->removeArmatureFileInfo(skeletonPath);
}

}  // namespace

FUZZ_TARGET(Skeleton) {
    static const fuzz::ScratchDir folder("skeleton");
    const std::shared_ptr<const tern::ArmatureData> data = tern::SkeletonParser::parse(input, "fuzz input");
    if (data) {
        checkPromises(*data);
        const std::string path = folder.file("skeleton.xml");
        fuzz::writeFile(path, input);
        play(path, data->name);
    }
    tern::AutoreleasePool::shared().drain();
    // A frame's scheduler pass lets go of the updates of the armatures just freed, as in the game.
    tern::Director::getInstance()->getScheduler().update(0);
}
