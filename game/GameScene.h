#pragma once
// The scene of one run: it picks the hero, its level, the scenery and the random bonus, shows the
// loading layer while the run's resources load one per frame, and then stacks the run controller, the
// effects layer and the HUD. Every run object finds the others through this scene.

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/scene/Scene.h"

class GameLayer;
class HudLayer;
class EffectLayer;

class GameScene : public tern::Scene {
public:
    static constexpr int kRunSceneTag = 1;
    static constexpr int kNoRandomBonus = -1;
    static constexpr int kGuideScenery = 3;

    static GameScene* create(bool isGuide);
    // A run scene tagged as the run scene, ready to be shown.
    static GameScene* createRunScene(bool isGuide);
    bool init() override { return init(false); }
    bool init(bool isGuide);
    ~GameScene() override;

    // Builds the three run layers; the run controller reads the other two from the scene as it starts.
    void loadOtherLayer();
    // Puts the run layers on stage: HUD above effects above the run controller.
    void startGame();

    // Every built map chunk of the run, in file order.
    tern::Array* getMapTMX() const { return MapTMX.get(); }
    void setMapTMX(tern::Array* maps) { MapTMX = maps; }
    // The hero sounds preloaded for this run, unloaded with the scene.
    const std::vector<std::string>& getRoleSound() const { return RoleSound; }
    void setRoleSound(std::vector<std::string> sounds) { RoleSound = std::move(sounds); }
    GameLayer* getGameLayer() const { return m_GameLayer; }
    HudLayer* getHudLayer() const { return m_HudLayer; }
    EffectLayer* getEffectLayer() const { return m_EffectLayer; }
    int getRandomId() const { return RandomId; }
    int getSceneryType() const { return SceneryType; }
    bool getIsGuide() const { return IsGuide; }
    int getRoleId() const { return RoleId; }
    int getRoleLv() const { return RoleLv; }

    void describe(tern::NodeDescription& description) const override;

private:
    void chooseHero();
    void releasePendingLayers();

    tern::RefPtr<tern::Array> MapTMX;
    std::vector<std::string> RoleSound;
    GameLayer* m_GameLayer = nullptr;
    HudLayer* m_HudLayer = nullptr;
    EffectLayer* m_EffectLayer = nullptr;
    int RandomId = kNoRandomBonus;
    int SceneryType = 1;
    bool IsGuide = false;
    int RoleId = 0;
    int RoleLv = 1;
    // The layers built but not yet on stage, held until they are.
    std::vector<tern::RefPtr<tern::Node>> pendingLayers_;
};
