#pragma once
// Shared pieces of the armature tests: the fixture armature "tester" loaded into a running scene, a
// receiver that writes down every event with the step it arrived in, and log capture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/LogCapture.h"

namespace tern::testing {

inline std::string armatureFixture(const std::string& name) {
    return std::string(RUNNER_TEST_FIXTURES) + "/armature/" + name;
}

inline std::string readFixture(const std::string& name) {
    return FileUtils::getInstance()->getStringFromFile(armatureFixture(name));
}

using WarningCapture = testsupport::LogCapture;

// One delivered event: the step (1 = the first frame after play) and what it said.
struct HeardEvent {
    int step;
    std::string what;
    bool operator==(const HeardEvent& o) const { return step == o.step && what == o.what; }
};

inline std::ostream& operator<<(std::ostream& out, const HeardEvent& e) {
    return out << e.step << ":" << e.what;
}

inline const char* eventTypeName(MovementEventType type) {
    switch (type) {
        case MovementEventType::START:
            return "START";
        case MovementEventType::COMPLETE:
            return "COMPLETE";
        case MovementEventType::LOOP_COMPLETE:
            return "LOOP_COMPLETE";
    }
    return "?";
}

class EventRecorder : public ArmatureMovementReceiver, public ArmatureFrameReceiver {
public:
    // Steps count from the frame after this call.
    void startCounting() { base_ = Director::getInstance()->getTotalFrames(); }

    void onMovementEvent(Armature*, MovementEventType type, const std::string& movementID) override {
        heard.push_back({step(), std::string(eventTypeName(type)) + " " + movementID});
    }
    void onFrameEvent(Bone* bone, const std::string& eventName, int frameIndex) override {
        heard.push_back({step(), eventName + "@" + std::to_string(frameIndex) + " " + bone->getName()});
    }

    std::vector<HeardEvent> heard;

private:
    int step() const { return static_cast<int>(Director::getInstance()->getTotalFrames() - base_) + 1; }
    unsigned long base_ = 0;
};

class ArmatureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(
            armatureFixture("tester.png"), armatureFixture("tester.plist"), armatureFixture("tester.xml")));
        scene_ = startScene();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ArmatureDataManager::destroyInstance();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
    }

    // A "tester" armature on stage, its events going to `recorder`.
    Armature* addArmature(EventRecorder* recorder = nullptr) {
        Armature* armature = Armature::create("tester");
        EXPECT_NE(armature, nullptr);
        if (!armature) return nullptr;
        scene_->addChild(armature);
        if (recorder) {
            armature->getAnimation()->connectMovementEvent(recorder);
            armature->getAnimation()->connectFrameEvent(recorder);
        }
        return armature;
    }

    Scene* scene_ = nullptr;
};

}  // namespace tern::testing
