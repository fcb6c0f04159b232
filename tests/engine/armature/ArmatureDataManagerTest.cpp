/*
 * Loads a skeleton with its sprite sheet through the manager, looks it up by name and removes it
 * again. Adding takes the paths of picture, sheet and skeleton, while removing takes the
 * skeleton's path alone, so the manager itself has to know whether the sheet is its to unload. No
 * scene runs here, and each test ends by destroying the shared instances so that the next begins
 * with empty caches.
 */
#include <gtest/gtest.h>

#include "tests/engine/armature/ArmatureTestSupport.h"
#include "tests/support/TempDir.h"

namespace tern::testing {
namespace {

class ArmatureDataManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // No frame loop empties the pool here, so it is drained by hand, before the shared objects
        // that the waiting nodes may use are destroyed.
        AutoreleasePool::shared().drain();
        Director::destroyInstance();
        ArmatureDataManager::destroyInstance();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
    }
    // Only the skeleton's path varies; the picture and the sheet are the good ones even when a
    // broken skeleton is tried.
    bool addTester(const std::string& xml = armatureFixture("tester.xml")) {
        return ArmatureDataManager::getInstance()->addArmatureFileInfo(armatureFixture("tester.png"),
                                                                       armatureFixture("tester.plist"), xml);
    }
    ArmatureDataManager& manager() { return *ArmatureDataManager::getInstance(); }
};

TEST_F(ArmatureDataManagerTest, AddingLoadsTheSheetAndTheSkeletonUnderItsOwnName) {
    ASSERT_TRUE(addTester());
    const ArmatureData* data = manager().getArmatureData("tester");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->bones.size(), 3u);
    EXPECT_TRUE(SpriteFrameCache::getInstance()->hasSpriteFrame("tester-head-hit.png"));
    // Adding the same file again keeps what was loaded.
    ASSERT_TRUE(addTester());
    // Compares addresses, not contents: a second add must not replace the data, or pointers handed
    // out earlier would go stale.
    EXPECT_EQ(manager().getArmatureData("tester"), data);
    EXPECT_EQ(manager().armatureCount(), 1u);
}

TEST_F(ArmatureDataManagerTest, RemovingForgetsTheSkeletonAndTheSheetItLoaded) {
    ASSERT_TRUE(addTester());
    manager().removeArmatureFileInfo(armatureFixture("tester.xml"));
    EXPECT_EQ(manager().getArmatureData("tester"), nullptr);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->hasSpriteFrame("tester-body.png"));
    // Adding once more shows that removal leaves no "already loaded" mark behind that would block
    // a new load.
    ASSERT_TRUE(addTester());
    EXPECT_NE(manager().getArmatureData("tester"), nullptr);
}

TEST_F(ArmatureDataManagerTest, SheetLoadedBeforehandStaysWhenTheSkeletonIsRemoved) {
    // Loaded directly, so the frames were in the cache before the manager came to them, and
    // removing the skeleton must leave them there.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(armatureFixture("tester.plist"),
                                                                         armatureFixture("tester.png")));
    ASSERT_TRUE(addTester());
    manager().removeArmatureFileInfo(armatureFixture("tester.xml"));
    EXPECT_TRUE(SpriteFrameCache::getInstance()->hasSpriteFrame("tester-body.png"));
}

TEST_F(ArmatureDataManagerTest, BrokenTruncatedOrMissingSkeletonGivesNoArmatureAndALogLine) {
    testsupport::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    ASSERT_TRUE(FileUtils::writeFileAtomically(dir.file("garbage.xml"), "\x01\x02 not a skeleton"));
    // The last path is never written, so it stands for a file that does not exist.
    const std::string files[] = {armatureFixture("truncated.xml"), dir.file("garbage.xml"),
                                 dir.file("missing.xml")};
    for (const std::string& file : files) {
        WarningCapture warnings;
        EXPECT_FALSE(addTester(file)) << file;
        EXPECT_EQ(warnings.lines.size(), 1u) << file;
        EXPECT_EQ(manager().armatureCount(), 0u) << file;
    }
}

TEST_F(ArmatureDataManagerTest, ArmatureOnStageKeepsItsDataAfterRemoval) {
    ASSERT_TRUE(addTester());
    RefPtr<Armature> armature(Armature::create("tester"));
    ASSERT_TRUE(armature);
    manager().removeArmatureFileInfo(armatureFixture("tester.xml"));
    // The name is gone for new armatures, while the existing one still plays from the data it was
    // built on.
    EXPECT_EQ(Armature::create("tester"), nullptr);
    armature->getAnimation()->play("walk");
    // Stepped by hand with the time of one frame, as there is no scene to do it. Walk moves the
    // body 30 over 30 frames, so one step gives x 1.
    armature->update(1.0f / 60);
    EXPECT_FLOAT_EQ(armature->getBone("body")->getWorldPose().x, 1);
}

}  // namespace
}  // namespace tern::testing
