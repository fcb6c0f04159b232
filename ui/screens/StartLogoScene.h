#pragma once
// The first scene of the game: the logo plays on black with the version beside it, the hub's interface
// sheets load one per frame meanwhile, then a four-panel story slides in. The hub follows when the
// story is over, or at once when the player taps once the logo is done and the sheets are loaded.
// A tap during the logo does nothing, so that the logo is always seen whole.

#include <string>

#include "engine/armature/ArmatureReceivers.h"
#include "engine/scene/Layer.h"

namespace tern {
class Armature;
class LabelTTF;
class Scene;
}  // namespace tern

class StartLogoScene : public tern::Layer, public tern::ArmatureMovementReceiver {
public:
    static constexpr int kPreloadSteps = 3;
    static constexpr int kStoryPanels = 4;
    static constexpr int kStoryOver = 5;
    static constexpr int kTouchPriority = -100;
    // The hub's interface sheets, one a frame.
    static const char* const kPreloadSheets[kPreloadSteps];

    // A plain scene holding one start layer.
    static tern::Scene* scene();
    static StartLogoScene* create() { return tern::createObject<StartLogoScene>(); }
    StartLogoScene();
    ~StartLogoScene() override;
    bool init() override;

    void update(float dt) override;
    bool onTouchBegan(tern::Touch* touch) override;
    void onTouchEnded(tern::Touch* touch) override;
    void onMovementEvent(tern::Armature* armature, tern::MovementEventType type,
                         const std::string& movementID) override;

    // One preload step; what it loads is named by preloadStepName (for measurements).
    void runPreloadStep();
    static std::string preloadStepName(int step);
    // Every preload at once, for a hub created without this scene before it.
    static void preloadAll();
    // Leaves for the hub (once).
    void enterGame();

    int getLoadStep() const { return loadStep; }
    bool getIsLogoDone() const { return isLogoDone; }
    bool getIsLoaded() const { return isLoaded; }
    int getStoryStep() const { return storyStep; }
    tern::LabelTTF* getVersionLabel() const { return versionLabel; }
    tern::LabelTTF* getTipLabel() const { return tipLabel; }
    tern::Armature* getLogo() const { return logo; }

    void describe(tern::NodeDescription& description) const override;

private:
    void addLogo();
    void addLabels();
    void onLogoDone();
    void showStoryPanel();
    void nextStoryPanel();

    int loadStep = 0;
    tern::LabelTTF* versionLabel = nullptr;
    tern::LabelTTF* tipLabel = nullptr;
    bool isLogoDone = false;
    bool isLoaded = false;
    int storyStep = 0;
    tern::Armature* logo = nullptr;
    bool entered = false;
};
