/*
 * Runs two things side by side and leaves for the hub when both allow it. update loads one sheet a
 * frame until isLoaded is set, while the logo's COMPLETE event sets isLogoDone and starts the
 * story, whose panels follow each other on a timer through storyStep. Once both flags are set, a
 * tap enters the hub at once, and otherwise update does so when storyStep reaches kStoryOver. Both
 * ways end in enterGame, which acts a single time.
 */
#include "ui/screens/StartLogoScene.h"

#include <cstdlib>

#include "data/ResMgr.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/LabelTTF.h"
#include "platform/PlatformBridge.h"
#include "ui/screens/MainScene.h"

namespace {

const char* const kFont = "Marker Felt";
const char* const kLogoName = "logo-Animation";
const char* const kStorySheet = "ui/storyScene.plist";
const char* const kStoryTexture = "ui/storyScene.png";
const char* const kLogoMovement = "walk";
// The logo plays at half its own pace.
constexpr float kLogoSpeed = 0.5f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kPanelWaitSeconds = 0.8f;

// The frame's name in the story sheet and the two positions it slides between.
struct StoryPanel {
    const char* frame;
    tern::Point start;
    tern::Point end;
};
// Two rows of two: the panels slide in level, the first and third from the left, the second and
// fourth from the right. The order here is the order in which they appear.
const StoryPanel kStory[StartLogoScene::kStoryPanels] = {
    {"storyScene_1.png", {-264, 352}, {264, 352}},
    {"storyScene_2.png", {1100, 352}, {626, 352}},
    {"storyScene_3.png", {-203, 113}, {203, 113}},
    {"storyScene_4.png", {1003, 113}, {587, 113}},
};

// For example, ".xml" gives "armature/logo-Animation.xml". The destructor removes the armature's
// data by the same name that addLogo registered it with.
std::string armatureFile(const char* suffix) {
    return std::string("armature/") + kLogoName + suffix;
}

}  // namespace

const char* const StartLogoScene::kPreloadSheets[kPreloadSteps] = {"ui/roleanim.plist", "ui/commonui.plist",
                                                                   "ui/commonbg.plist"};

tern::Scene* StartLogoScene::scene() {
    tern::Scene* scene = tern::Scene::create();
    StartLogoScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

// The story's pictures are on screen as soon as the logo ends, so their sheet is there from the start.
StartLogoScene::StartLogoScene() {
    tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kStorySheet);
}

// The game never comes back here: the story and the logo leave memory with the scene, their textures
// as soon as the scene's own sprites have let go of them.
StartLogoScene::~StartLogoScene() {
    tern::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kStorySheet);
    tern::TextureCache::getInstance()->removeTextureForKey(kStoryTexture);
    tern::ArmatureDataManager::getInstance()->removeArmatureFileInfo(armatureFile(".xml"));
    tern::TextureCache::getInstance()->removeTextureForKey(armatureFile(".png"));
}

bool StartLogoScene::init() {
    if (!tern::Layer::init()) return false;
    // Added before addLogo, which may already bring in the first story panel. The panels are given
    // no order of their own, so they count on the black being there first.
    addChild(tern::LayerColor::create(tern::Color4B(0, 0, 0, 255)), 0);
    addLogo();
    addLabels();
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    // The sheets decode on a worker while the logo plays, so each frame's step only hands their frames
    // to the cache and the logo keeps its pace.
    for (const char* sheet : kPreloadSheets)
        tern::SpriteFrameCache::getInstance()->prefetchSpriteFramesWithFile(sheet);
    // Started after addLabels because update uses tipLabel without a null check.
    scheduleUpdate();
    return true;
}

void StartLogoScene::addLogo() {
    tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        armatureFile(".pvr.ccz"), armatureFile(".plist"), armatureFile(".xml"));
    logo = tern::Armature::create(kLogoName);
    if (!logo) {
        // Without its logo the scene still goes on to the story.
        tern::log(tern::LogLevel::Warning, "start: the logo armature %s is missing", kLogoName);
        // This runs within init, so the first panel is created at once; its frames are there
        // because the constructor has loaded the story sheet.
        onLogoDone();
        return;
    }
    const tern::Size size = logo->getContentSize();
    const tern::Point anchor = logo->getAnchorPoint();
    // Puts the middle of the logo at (400, 240) whatever its anchor. With a width of 200 and an
    // anchor x of 0, x becomes 400 - 100 = 300, and the logo spans 300 to 500.
    logo->setPosition(400 - size.width * (0.5f - anchor.x), 240 - size.height * (0.5f - anchor.y));
    addChild(logo, 1);
    // Connected before play, so that the end of the movement cannot be missed: that event is what
    // starts the story.
    logo->getAnimation()->connectMovementEvent(this);
    logo->getAnimation()->setAnimationScale(kLogoSpeed);
    logo->getAnimation()->play(kLogoMovement, -1, -1, 0);
}

void StartLogoScene::addLabels() {
    // The caller owns the returned characters. The label's string is built from a copy of them, so
    // they can be freed right after.
    char* version = PlatformBridge::getVersionName();
    versionLabel = tern::LabelTTF::create(std::string("V") + version, kFont, 14);
    std::free(version);
    versionLabel->setColor(tern::Color3B(255, 255, 255));
    versionLabel->setPosition(730, 20);
    addChild(versionLabel, 1);

    tipLabel = tern::LabelTTF::create(ResMgr::getInstance()->getString("tip_enter_game"), kFont, 18);
    tipLabel->setColor(tern::Color3B(255, 255, 255));
    tipLabel->setPosition(650, 40);
    // Hidden until update finds that a tap would be accepted.
    tipLabel->setVisible(false);
    addChild(tipLabel, 1);
    tipLabel->runAction(tern::RepeatForever::create(
        tern::Sequence::create(tern::ScaleTo::create(0.3f, 0.9f), tern::ScaleTo::create(0.3f, 1.0f))));
}

std::string StartLogoScene::preloadStepName(int step) {
    if (step >= 0 && step < kPreloadSteps) return std::string("sheet ") + kPreloadSheets[step];
    return "nothing";
}

void StartLogoScene::preloadAll() {
    for (const char* sheet : kPreloadSheets)
        tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

// The first three calls load sheets 0 to 2, the fourth sets isLoaded, and later calls do nothing.
// The flag thus comes one frame after the last sheet.
void StartLogoScene::runPreloadStep() {
    if (loadStep < kPreloadSteps) {
        tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kPreloadSheets[loadStep]);
        ++loadStep;
    } else if (loadStep == kPreloadSteps) {
        isLoaded = true;
        loadStep = kPreloadSteps + 1;
    }
}

// When the story ends before the sheets are loaded, the scene waits here on the last panel. The
// tip appears only if both flags are set before the story is over.
void StartLogoScene::update(float) {
    runPreloadStep();
    if (!isLoaded || !isLogoDone) return;
    if (storyStep < kStoryOver) {
        tipLabel->setVisible(true);
    } else {
        enterGame();
    }
}

// Claims the touch; without this onTouchEnded would not be called for it.
bool StartLogoScene::onTouchBegan(tern::Touch*) {
    return true;
}

void StartLogoScene::onTouchEnded(tern::Touch*) {
    // The flags are checked when the finger lifts, not when it lands. Leaving during the story
    // skips the panels that remain.
    if (isLoaded && isLogoDone) enterGame();
}

void StartLogoScene::onMovementEvent(tern::Armature*, tern::MovementEventType type,
                                     const std::string& movementID) {
    if (type == tern::MovementEventType::COMPLETE && movementID == kLogoMovement) onLogoDone();
}

void StartLogoScene::onLogoDone() {
    // A second run would start another chain of panels, and both would advance the same storyStep.
    if (isLogoDone) return;
    isLogoDone = true;
    if (logo) logo->setVisible(false);
    showStoryPanel();
}

// Each panel slides in, rests, and hands over to the next; the panels stay on screen.
void StartLogoScene::showStoryPanel() {
    // storyStep must be below kStoryPanels here, which nextStoryPanel checks before each further
    // panel.
    const StoryPanel& panel = kStory[storyStep];
    tern::Sprite* picture = tern::Sprite::createWithSpriteFrameName(panel.frame);
    if (picture) {
        picture->setPosition(panel.start);
        addChild(picture);
        picture->runAction(tern::MoveTo::create(kSlideSeconds, panel.end));
    }
    // The timer runs on the layer and not on the picture, so a panel whose frame is missing still
    // takes its 1.3 seconds and the story goes on.
    runAction(tern::Sequence::create(tern::DelayTime::create(kSlideSeconds + kPanelWaitSeconds),
                                     tern::CallFunc::create(this, &StartLogoScene::nextStoryPanel)));
}

void StartLogoScene::nextStoryPanel() {
    ++storyStep;
    if (storyStep < kStoryPanels) {
        showStoryPanel();
    } else {
        // After the fourth panel storyStep goes from 3 to 4 and then straight to 5, the value
        // update waits for. By then the last panel has had its rest too.
        storyStep = kStoryOver;
    }
}

void StartLogoScene::enterGame() {
    // Both a tap and update can get here; the first call wins, and it stops updates and touches
    // before the hub is built.
    if (entered) return;
    entered = true;
    unscheduleUpdate();
    setTouchEnabled(false);
    MainScene* hub = MainScene::create();
    if (!hub) {
        tern::log(tern::LogLevel::Error, "start: the hub could not be built");
        return;
    }
    hub->setTag(MainScene::kHubSceneTag);
    tern::Director::getInstance()->replaceScene(hub);
}

void StartLogoScene::describe(tern::NodeDescription& description) const {
    tern::Layer::describe(description);
    // Set after the base class has filled in the description, so that this name is the one that
    // stays.
    description.kind = "StartLogoScene";
}
