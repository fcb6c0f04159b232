#pragma once
// The hub's scene: the currency bar with the gold exchange's add button, the drifting clouds, the hub
// layer, and at most one full-screen sub-screen (hero selection, player information or the gold
// exchange) over it. The start scene creates it once; runs, settings and help are pushed over it and pop
// back, so it lives for the whole process.

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace tern {
class LabelBMFont;
}  // namespace tern
class MainLayer;
class SceneryNode;
class ZoButton;

class MainScene : public tern::Scene {
public:
    static constexpr int kHubSceneTag = 2;
    static constexpr int kMainLayerZ = 2;
    static constexpr int kSubScreenZ = 3;
    static constexpr int kDialogZ = 4;
    // Tags of the sub-screens.
    static constexpr int kGoldLayerTag = 102;
    static constexpr int kRoleSelectTag = 104;
    static constexpr int kUserInfoTag = 105;
    static constexpr int kSettleRewardTag = 106;
    // The clouds drift this far left every frame, whatever the frame's length.
    static constexpr float kCloudStep = 0.5f;
    // Every sheet the hub and its windows draw from.
    static const char* const kSheets[4];

    static MainScene* create() { return tern::createObject<MainScene>(); }
    bool init() override;

    void showMainLayer();
    void hideMainLayer();
    // Opens a sub-screen built by `make`, tagged `tag`, with `refresh` as its part of updateControls().
    // A sub-screen of another tag is closed first; asking for the open one again only replays its
    // entrance. The sub-screen grows from 0.1 to full size in 0.2 s.
    using SubScreenFactory = std::function<tern::Node*()>;
    void showSubScreen(int tag, const SubScreenFactory& make, std::function<void()> refresh);
    void showGoldLayer();
    void showRoleSelLayer();
    // The player's own information, or that of the player at a row of the list the hub shows.
    void showUserInfoLayer();
    void showUserInfoLayer(int index, bool fortuneBoard);
    void removeCurLayer();
    // What a sub-screen's back does: the hub layer shows again and the sub-screen goes.
    void closeCurLayer();
    tern::Node* getCurLayer() const { return curLayer.get(); }

    void updateLblGold();
    void updateLblDiamond();
    // Balances, the open sub-screen and, while it shows, the hub layer.
    void updateControls();
    void enableBtn();
    void unableBtn();
    // A purchase finished while the hub was the running scene.
    void itemPurchased(const std::string& itemId);

    void update(float dt) override;

    MainLayer* getMainLayer() const { return mainLayer; }
    tern::LabelBMFont* getGoldLabel() const { return goldLabel; }
    tern::LabelBMFont* getDiamondLabel() const { return diamondLabel; }
    ZoButton* getGoldAddButton() const { return goldAddButton; }
    SceneryNode* getCloud(int i) const { return clouds[i]; }

    // The hub when it is the running scene, else null (a run or another scene is over it).
    static MainScene* runningHub();

    void describe(tern::NodeDescription& description) const override;

private:
    void showUserInfo(const SubScreenFactory& make);
    void addClouds();
    void addCurrencyBar();
    void menuGoldAddCallback();

    MainLayer* mainLayer = nullptr;
    tern::RefPtr<tern::Node> curLayer;
    std::function<void()> curLayerRefresh;
    tern::LabelBMFont* goldLabel = nullptr;
    tern::LabelBMFont* diamondLabel = nullptr;
    ZoButton* goldAddButton = nullptr;
    SceneryNode* clouds[2] = {nullptr, nullptr};
};
