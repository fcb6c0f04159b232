#pragma once
// The scene of one run: it picks the hero, its level, the scenery and the random bonus, shows the
// loading layer while the run's resources load one per frame, and then stacks the run controller, the
// effects layer and the HUD (made by the run screen's factory, and seen here only as the world's views
// of them). Every run object finds the others through this scene.

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/scene/Scene.h"

class GameLayer;
class Player;
class RunEffects;
class RunView;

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

    // Builds the three run layers, the HUD and the effects through the run screen's factory; the run
    // controller reads the other two from the scene as it starts.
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
    // The run's hero, once the run controller has made it.
    Player* getHero() const;
    // The HUD and the effects layer as the world sees them, and as layers on stage.
    RunView* getHudLayer() const { return m_HudLayer; }
    RunEffects* getEffectLayer() const { return m_EffectLayer; }
    tern::Node* getHudNode() const { return m_HudNode; }
    tern::Node* getEffectNode() const { return m_EffectNode; }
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
    RunView* m_HudLayer = nullptr;
    RunEffects* m_EffectLayer = nullptr;
    tern::Node* m_HudNode = nullptr;
    tern::Node* m_EffectNode = nullptr;
    int RandomId = kNoRandomBonus;
    int SceneryType = 1;
    bool IsGuide = false;
    int RoleId = 0;
    int RoleLv = 1;
    // The layers built but not yet on stage, held until they are.
    std::vector<tern::RefPtr<tern::Node>> pendingLayers_;
};
