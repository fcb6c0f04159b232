#pragma once
// The loading screen of a run: a title, a changing tip and the hero walking, while every resource of
// the run loads, one step per frame, so that the screen keeps animating. At the last step it puts the
// run layers on stage and removes itself.

#include <string>

#include "engine/scene/Layer.h"

namespace tern {
class LabelTTF;
}
class GameScene;

class LoadLayer : public tern::Layer {
public:
    static constexpr int kStepCount = 207;
    // The step that builds the run layers; every chunk of the run is loaded before it.
    static constexpr int kLoadLayersStep = 204;
    static constexpr int kTipCount = 19;
    static constexpr float kTipInterval = 2.0f;

    static LoadLayer* nodeWithTheGame(GameScene* scene);
    using tern::Layer::init;
    bool init(GameScene* scene);

    GameScene* getGameScene() const { return gameScene_; }
    void setGameScene(GameScene* scene) { gameScene_ = scene; }
    int getStep() const { return step_; }
    int getTipNumber() const { return tipNumber_; }
    tern::LabelTTF* getTipLabel() const { return tipLabel_; }

    // One load step per frame.
    void update(float dt) override;
    void updateTip(float dt);
    // Tips advance by two and wrap inside 1…19, so every tip shows within two rounds.
    static int nextTip(int tip) { return ((tip + 1) % kTipCount) + 1; }
    // What step n loads, for measurements ("sheet ui/gameui.plist", "chunk 12", "nothing").
    std::string stepName(int n) const;

    static const char* const STR_PLIST_FILE[7];
    static const char* const STR_ARM_FILE[16];
    static const char* const STR_SOUND_FILE[22];
    static const char* const STR_ROLE_SOUND_STEM[6];

    void describe(tern::NodeDescription& description) const override;

private:
    void addLabels();
    void addHeroArmature();
    void runStep(int n);
    // The sprite sheet step n loads; empty for the other steps.
    std::string sheetOfStep(int n) const;
    void prefetchSheetOfStep(int n);
    void loadMapChunk(int k);
    void loadRoleSound(int i);
    void finish();
    void showTip();

    GameScene* gameScene_ = nullptr;
    int step_ = 0;
    tern::LabelTTF* tipLabel_ = nullptr;
    int tipNumber_ = 1;
    int sceneryType_ = 1;
};
