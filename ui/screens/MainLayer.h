#pragma once
// The hub layer, one per process: the chosen hero, the ranking panel and the item-shop panel that slide
// in and out, the start button and the side buttons. Created, it clears a week gone by from the
// profile, offers the day's login reward and asks for last week's settlement; entered again (after a
// run, the settings or help) it refreshes balances, boards and the hero. A bought random tool draws the
// next run's random item; the second tap on start starts the run.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "ui/screens/PanelSlides.h"
#include "ui/screens/SettleWatch.h"
#include "ui/widgets/CurrentInstance.h"

namespace tern {
class Armature;
class HttpClient;
class HttpResponse;
class Node;
}  // namespace tern
class GameScene;
class HeroDisplay;
class MainScene;
class RandomItemBadge;
class RankPanel;
class StorePanel;
class ZoButton;

class MainLayer : public tern::Layer, public CurrentInstance<MainLayer> {
public:
    static constexpr int kMainLayerTag = 101;
    static constexpr int kDialogZ = 4;
    static constexpr int kRulesZ = 5;
    static constexpr int kOpenBoxZ = 8;
    static constexpr int kSkillZ = 5;
    static constexpr int kReadyTextTag = 88;
    static constexpr int kStartTextTag = 89;
    // Rank types: the board the ranking panel shows.
    enum RankType { kScoreBoard = 0, kFortuneBoard = 1 };
    static const tern::Rect kMainSpriteRect;

    static MainLayer* nodeWithTheGame(MainScene* scene);
    static MainLayer* getInstance() { return current(); }
    MainLayer();
    ~MainLayer() override;
    using tern::Layer::init;
    bool init(MainScene* scene);

    void onEnter() override;

    // Balances, the own ranking row, the hero, the boards and the shop rows.
    void updateControls();
    void updateStoreTableView();
    void updateRankTableView();
    void updateSelfInfo();
    // Takes the account, nick and ranks the server reported into the profile (not saved).
    void updateSelfData();
    void updateRoleAnim();
    void initRoleExtInfo();
    void updateRoleExtInfo();

    // The random item of the next run.
    static int generateRandomItemId(bool senior);
    void itemPurchased(const std::string& itemId);
    void playAnimGotRandom();
    void popOpenBoxLayer(bool senior);

    // The daily and weekly checks.
    void popRewardDialgo();
    void resetWeeklyData();
    void getSettleRank();
    void popSettleReward();

    // Slides: 0 brings a panel in (after a 0.4 s wait), 1 sends it away.
    void playStoreAnim(int mode);
    void playRankAnim(int mode);

    // The first tap shows the item shop; the second starts the run.
    void menuStartCallback();
    // Pushes a new run over the hub, which the random item drawn here goes to, and forgets the item.
    GameScene* startRun(bool isGuide);
    void menuBackCallback();
    // The settings and the help screens go over the hub, which comes back when they are left.
    void menuSettingCallback();
    void menuHelpCallback();
    void menuHeroCallback();
    void menuConsumeCallback();
    // The change-hero button and a tap on the hero: the hub gives way to the hero selection.
    void menuRoleSelCallback();
    void menuOnSkillCallback();
    // The own row opens the player's information; the countdown tip opens the ranking rules.
    void menuUserInfoCallback();
    void menuRuleCallback();
    // A shop row's buy button; the sender's user data is the row.
    void menuBuyCallback(tern::Ref* sender);
    void keyBackClicked() override;

    bool onTouchBegan(tern::Touch* touch) override;
    void onTouchEnded(tern::Touch* touch) override;

    // Replies of the ranking server.
    void onGetSelfInfoCallback(tern::HttpClient* client, tern::HttpResponse* reply);
    void onUpdateSelfInfoCallback(tern::HttpClient* client, tern::HttpResponse* reply);
    void onGetSettleTopCallback(tern::HttpClient* client, tern::HttpResponse* reply);
    // The place the run's score would reach this week, for the revive offer.
    void onPostTmpSortCallback(tern::HttpClient* client, tern::HttpResponse* reply);
    // Asks for that place; the answer goes to the open revive offer.
    static void requestTmpSort(int score);

    MainScene* getMainScene() const { return mainScene; }
    void setMainScene(MainScene* scene) { mainScene = scene; }
    int getRankType() const { return rankType; }
    void setRankType(int type) { rankType = type; }
    int getCurContent() const { return curContent; }
    void setCurContent(int content) { curContent = content; }
    int getRandomItemId() const { return randomItemId; }
    int getSettleState() const { return settle.getState(); }
    bool getIsFirstEnter() const { return isFirstEnter; }
    const tern::Rect& getMainSpriteRect() const { return mainSpriteRect; }
    void setMainSpriteRect(const tern::Rect& rect) { mainSpriteRect = rect; }

    ZoButton* getStartButton() const { return startButton; }
    StorePanel* getStorePanel() const { return storePanel; }
    RankPanel* getRankPanel() const { return rankPanel; }
    tern::Node* getSideNode() const { return sideNode; }
    HeroDisplay* getHeroDisplay() const { return heroDisplay; }
    RandomItemBadge* getRandomItemBadge() const { return randomItemBadge; }

    void describe(tern::NodeDescription& description) const override;

private:
    void buildStartButton();
    void buildSideNode();
    void showStartText(bool start);
    // Whether a dialog of the hub holds the settlement screen back.
    static bool isDialogOpen();
    void onRewardTaken();

    MainScene* mainScene = nullptr;
    int rankType = kScoreBoard;
    int curContent = PanelSlides::kRanking;
    bool isFirstEnter = true;
    int randomItemId = -1;
    SettleWatch settle;
    tern::Rect mainSpriteRect;
    PanelSlides slides;
    StorePanel* storePanel = nullptr;
    RankPanel* rankPanel = nullptr;
    tern::Node* sideNode = nullptr;
    HeroDisplay* heroDisplay = nullptr;
    RandomItemBadge* randomItemBadge = nullptr;
    ZoButton* startButton = nullptr;
};
