#include "ui/screens/MainLayer.h"

#include "data/GameUtils.h"
#include "data/SoundsMgr.h"
#include "data/ToolsUtil.h"
#include "data/UserDataManager.h"
#include "data/ZoTime.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/sprites/Sprite.h"
#include "game/GameScene.h"
#include "net/NetDataMgr.h"
#include "platform/InventoryService.h"
#include "platform/PlatformBridge.h"
#include "ui/screens/DailyRewardLayer.h"
#include "ui/screens/EditNickLayer.h"
#include "ui/screens/HelpScene.h"
#include "ui/screens/HeroDisplay.h"
#include "ui/screens/LoginCalendar.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/OpenBoxLayer.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/screens/RandomItemBadge.h"
#include "ui/screens/RandomItemDraw.h"
#include "ui/screens/RankPanel.h"
#include "ui/screens/RankRuleLayer.h"
#include "ui/screens/SettingScene.h"
#include "ui/screens/SettleRewardLayer.h"
#include "ui/screens/SkillUpgradeLayer.h"
#include "ui/screens/StorePanel.h"
#include "ui/screens/StoreTableDataSrc.h"
#include "ui/screens/UpgradeLayer.h"
#include "ui/widgets/ZoButton.h"

namespace {

const char* const kHubMusic = "background.mp3";
const char* const kHighlight = "gaoguang";
constexpr float kDesignHeight = 480;

UserDataManager& profile() {
    return *UserDataManager::sharedUserDataManager();
}

// The running scene is this hub, not a run or another scene pushed over it.
bool isRunningHub(const MainScene* scene) {
    // The null test comes first, so a missing scene can never count as the running hub.
    return scene && MainScene::runningHub() == scene;
}

}  // namespace

// The hero figure's touch area, in view coordinates (origin top-left, y downward).
const tern::Rect MainLayer::kMainSpriteRect(508, 25, 170, 350);
MainLayer* MainLayer::nodeWithTheGame(MainScene* scene) {
    return tern::createObject<MainLayer>(scene);
}

MainLayer::MainLayer() : mainSpriteRect(kMainSpriteRect) {}

MainLayer::~MainLayer() {
    // Polling was started with this layer and a lambda that captures it, so it must end before the
    // layer is gone.
    settle.stopPolling();
}

bool MainLayer::init(MainScene* scene) {
    if (!tern::Layer::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    mainScene = scene;
    ToolsUtil::initRandomNumber();
    SoundsMgr::getInstance()->setSoundFilePath("sounds");
    setTag(kMainLayerTag);
    resetWeeklyData();
    RandomItemDraw::restoreInto(profile());
    randomItemId = profile().getRandomId();

    heroDisplay = HeroDisplay::create([this] { menuRoleSelCallback(); });
    addChild(heroDisplay, 1);
    storePanel = StorePanel::create(this, [this] { menuBackCallback(); });
    if (!storePanel) return false;
    storePanel->setPosition(PanelSlides::kStoreHidden);
    addChild(storePanel, 1);
    buildSideNode();
    RankPanel::Actions rankActions;
    rankActions.heroTab = [this] { menuHeroCallback(); };
    rankActions.fortuneTab = [this] { menuConsumeCallback(); };
    rankActions.settings = [this] { menuSettingCallback(); };
    rankActions.help = [this] { menuHelpCallback(); };
    rankActions.ownInfo = [this] { menuUserInfoCallback(); };
    rankActions.rules = [this] { menuRuleCallback(); };
    rankPanel = RankPanel::create(this, std::move(rankActions));
    rankPanel->getDataSource()->setRowHandler([this](int row) {
        mainScene->hideMainLayer();
        mainScene->showUserInfoLayer(row);
    });
    rankPanel->setPosition(PanelSlides::kRankHidden);
    addChild(rankPanel, 1);
    slides = PanelSlides(storePanel, sideNode, rankPanel);
    buildStartButton();
    randomItemBadge = RandomItemBadge::create();
    addChild(randomItemBadge, 2);

    updateRankTableView();
    playRankAnim(PanelSlides::kShow);
    updateRoleAnim();
    updateSelfInfo();
    popRewardDialgo();
    if (!profile().getAccount().empty()) {
        NetDataMgr::getInstance()->queryRole(this, &MainLayer::onGetSelfInfoCallback);
        getSettleRank();
    }
    initRoleExtInfo();
    return true;
}

void MainLayer::buildSideNode() {
    sideNode = tern::Node::create();
    sideNode->setPosition(PanelSlides::kSideHidden);
    // If the button cannot be made, the side node is still added, because the slides move it along
    // with the panels.
    if (ZoButton* skill =
            ZoButton::create("btn_main_skill.png", [this](tern::Ref*) { menuOnSkillCallback(); })) {
        skill->setPosition(716, 267);
        tern::Menu* menu = tern::Menu::create(skill);
        menu->setPosition(0, 0);
        sideNode->addChild(menu);
    }
    addChild(sideNode, 1);
}

void MainLayer::buildStartButton() {
    startButton = ZoButton::create("btn_ui_play.png", [this](tern::Ref*) { menuStartCallback(); });
    if (!startButton) return;
    const tern::Point middle(startButton->getContentSize().width / 2,
                             startButton->getContentSize().height / 2);
    // Both captions lie on the same spot, and showStartText keeps exactly one of them visible.
    startButton->addTextSprite("text_ready.png", middle, kReadyTextTag);
    startButton->addTextSprite("text_start.png", middle, kStartTextTag);
    startButton->setPosition(584, 80);
    // Under the random item beside it, which shows what the run will get.
    tern::Menu* menu = tern::Menu::create(startButton);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    showStartText(false);

    const std::string stem = std::string("armature/") + kHighlight;
    tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(stem + ".pvr.ccz", stem + ".plist",
                                                                  stem + ".xml");
    if (tern::Armature* shine = tern::Armature::create(kHighlight)) {
        shine->setPosition(594, 17);
        addChild(shine, 4);
        shine->getAnimation()->playByIndex(0, -1, -1, 1);
    }
}

void MainLayer::showStartText(bool start) {
    if (!startButton) return;
    if (tern::Node* ready = startButton->getChildByTag(kReadyTextTag)) ready->setVisible(!start);
    if (tern::Node* go = startButton->getChildByTag(kStartTextTag)) go->setVisible(start);
}

// Every entry reports the week's figures to the server; entries after the first also refresh the hub
// and show a settlement that arrived meanwhile.
void MainLayer::onEnter() {
    tern::Layer::onEnter();
    NetDataMgr::getInstance()->updateRole(this, &MainLayer::onUpdateSelfInfoCallback);
    // On the first entry init has just filled the panels, so the refresh is left out.
    if (isFirstEnter) {
        isFirstEnter = false;
    } else {
        popSettleReward();
        updateControls();
        storePanel->reloadData();
        slides.snapTo(curContent);
    }
    updateRoleExtInfo();
    // menuStartCallback disables the button when it launches a run; coming back to the hub makes
    // it usable again.
    if (startButton) startButton->setEnabled(true);
    GameUtils::playBackgroundMusic(kHubMusic, true);
}

void MainLayer::updateControls() {
    mainScene->updateLblGold();
    mainScene->updateLblDiamond();
    updateSelfData();
    updateSelfInfo();
    updateRoleAnim();
    updateRankTableView();
    updateStoreTableView();
}

void MainLayer::updateStoreTableView() {
    storePanel->updateStoreTableView();
}

void MainLayer::updateRankTableView() {
    rankPanel->updateRankTableView();
}

void MainLayer::updateSelfInfo() {
    rankPanel->updateSelfInfo(rankType);
}

void MainLayer::updateSelfData() {
    NetDataMgr* net = NetDataMgr::getInstance();
    UserDataManager& own = profile();
    // The account the server gives is stored as it arrives: without it the next launch would ask the
    // server for a new one, splitting the week's score, and no settlement would be asked for.
    if (!net->getAccount().empty() && net->getAccount() != own.getAccount()) {
        own.setAccount(net->getAccount());
        own.saveUserData();
    }
    // The nickname is the player's: the server's copy fills only an empty profile, since a reply from
    // before the player's last change (or none at all, when the update failed) holds the old one.
    if (!net->getNick().empty() && own.getNick().empty()) own.setNick(net->getNick());
    const int scoreRank = net->getSelfScoreRank();
    if (scoreRank != 0 && scoreRank != own.getWeeklyScoreRank()) own.setWeeklyScoreRank(scoreRank);
    const int fortuneRank = net->getSelfFortuneRank();
    if (fortuneRank != 0 && fortuneRank != own.getWeeklyFortuneRank()) own.setWeeklyFortuneRank(fortuneRank);
}

void MainLayer::updateRoleAnim() {
    heroDisplay->updateRoleAnim();
}

void MainLayer::initRoleExtInfo() {
    heroDisplay->initRoleExtInfo();
}

void MainLayer::updateRoleExtInfo() {
    heroDisplay->updateRoleExtInfo();
}

int MainLayer::generateRandomItemId(bool senior) {
    return RandomItemDraw::draw(senior);
}

// The draw was stored with the payment; the profile, which the run reads, takes it at once.
void MainLayer::itemPurchased(const std::string& itemId) {
    if (RandomItemDraw::isBox(itemId)) {
        const bool senior = itemId == RandomItemDraw::kDiamondBox;
        randomItemId = RandomItemDraw::stored();
        profile().setRandomId(randomItemId);
        profile().saveUserData();
        popOpenBoxLayer(senior);
    } else if (itemId == SkillUpgradeLayer::kSkillGood) {
        if (SkillUpgradeLayer* skill = SkillUpgradeLayer::getCurSkillUpgradeLayer()) skill->updateControls();
    }
}

void MainLayer::menuRoleSelCallback() {
    // The hub is hidden first, so that the hero selection does not appear over its panels.
    mainScene->hideMainLayer();
    mainScene->showRoleSelLayer();
}

void MainLayer::menuOnSkillCallback() {
    // One skill screen at a time: a second tap while it is open does nothing.
    if (SkillUpgradeLayer::getCurSkillUpgradeLayer()) return;
    SkillUpgradeLayer* skill = SkillUpgradeLayer::createWithGame(this);
    if (!skill) return;
    skill->setPosition(0, 0);
    addChild(skill, kSkillZ);
}

void MainLayer::popOpenBoxLayer(bool senior) {
    OpenBoxLayer* box = OpenBoxLayer::create(this, &MainLayer::playAnimGotRandom,
                                             senior ? OpenBoxLayer::kDiamondBox : OpenBoxLayer::kGoldBox);
    if (!box) return;
    box->setPosition(0, 0);
    addChild(box, kOpenBoxZ);
}

void MainLayer::playAnimGotRandom() {
    // No item is waiting, for instance because a run has already taken it, so the badge stays as
    // it is.
    if (randomItemId == -1) return;
    randomItemBadge->showItem(randomItemId);
}

// The week's consume is never below what the purchase record shows spent this week, so a purchase whose
// profile save a kill cut short still counts on the fortune board.
void MainLayer::resetWeeklyData() {
    LoginCalendar::resetWeeklyData(profile(), ZoTime::getCurYear(), ZoTime::getCurDayInYear());
    if (profile().updateWeeklyConsume(InventoryService::getInstance()->spentThisWeek(kItemIdDiamond)))
        profile().saveUserData();
}

// The dates paid decide: a date later than the latest one paid offers its reward, also when the game
// ended before an earlier dialog was taken; that date or an earlier one shows nothing.
void MainLayer::popRewardDialgo() {
    const int year = ZoTime::getCurYear();
    const int dayOfYear = ZoTime::getCurDayInYear();
    const int day = DailyRewardLayer::dueDay(profile(), year, dayOfYear);
    LoginCalendar::recordLogin(profile(), year, dayOfYear, day);
    if (day == 0) return;
    DailyRewardLayer* dialog = DailyRewardLayer::create(this, &MainLayer::onRewardTaken, day);
    if (!dialog) return;
    dialog->setPosition(0, 0);
    mainScene->addChild(dialog, MainScene::kDialogZ);
}

void MainLayer::onRewardTaken() {
    updateControls();
}

void MainLayer::getSettleRank() {
    if (!SettleWatch::isDue(profile(), ZoTime::getCurYear(), ZoTime::getCurDayInYear())) return;
    // Marked before the request leaves, so the watch is already in its new state when the reply
    // reaches onGetSettleTopCallback.
    settle.querySent();
    NetDataMgr::getInstance()->querySettleRank(this, &MainLayer::onGetSettleTopCallback);
}

bool MainLayer::isDialogOpen() {
    return PurchaseLayer::getCurPurchaseLayer() || DailyRewardLayer::getCurDailyRewardLayer() ||
           RankRuleLayer::getCurRankRuleLayer() || OpenBoxLayer::getCurOpenBoxLayer() ||
           SkillUpgradeLayer::getCurSkillUpgradeLayer();
}

// Shown once nothing stands in its way: the hub visible and no dialog of the hub open.
void MainLayer::popSettleReward() {
    // Refusing here leaves the state at kReady, so the next poll or the next onEnter tries again.
    if (settle.getState() != SettleWatch::kReady || !isVisible() || isDialogOpen()) return;
    // Built first: a screen that cannot be built leaves the hub as it is, not hidden behind nothing.
    SettleRewardLayer* screen = SettleRewardLayer::nodeWithTheGame(mainScene);
    if (!screen) return;
    // Leaves the ready state, so that a later poll does not open a second settlement screen.
    settle.shown();
    mainScene->hideMainLayer();
    mainScene->unableBtn();
    screen->setPosition(0, 0);
    mainScene->addChild(screen, MainScene::kDialogZ, MainScene::kSettleRewardTag);
}

void MainLayer::menuUserInfoCallback() {
    mainScene->hideMainLayer();
    mainScene->showUserInfoLayer();
}

void MainLayer::menuRuleCallback() {
    RankRuleLayer* rules = RankRuleLayer::create();
    if (!rules) return;
    rules->setPosition(0, 0);
    addChild(rules, kRulesZ);
}

void MainLayer::playStoreAnim(int mode) {
    slides.playStoreAnim(mode);
}

void MainLayer::playRankAnim(int mode) {
    slides.playRankAnim(mode);
}

void MainLayer::menuStartCallback() {
    // Starting takes two taps. The first, on the ranking, only slides the store in and changes the
    // caption; the second, with the store showing, launches the run.
    if (curContent == PanelSlides::kRanking) {
        playRankAnim(PanelSlides::kHide);
        playStoreAnim(PanelSlides::kShow);
        showStartText(true);
        curContent = PanelSlides::kStore;
        return;
    }
    // Disabled before the run is built, so a quick second tap cannot push another one. startRun
    // enables it again if the build fails, onEnter when the hub returns.
    if (startButton) startButton->setEnabled(false);
    startRun(profile().getIsFirst());
}

// The run reads the hero, its level and the random item from the profile as it is created, so the item
// goes to exactly this run.
GameScene* MainLayer::startRun(bool isGuide) {
    GameScene* run = GameScene::createRunScene(isGuide);
    if (!run) {
        tern::log(tern::LogLevel::Error, "hub: the run scene could not be built");
        if (startButton) startButton->setEnabled(true);
        return nullptr;
    }
    tern::Director::getInstance()->pushScene(run);
    randomItemId = -1;
    randomItemBadge->hideItem();
    RandomItemDraw::useUp();
    profile().setRandomId(-1);
    profile().saveUserData();
    return run;
}

void MainLayer::menuSettingCallback() {
    if (tern::Scene* screen = SettingScene::scene()) tern::Director::getInstance()->pushScene(screen);
}

void MainLayer::menuHelpCallback() {
    if (tern::Scene* screen = HelpScene::scene()) tern::Director::getInstance()->pushScene(screen);
}

void MainLayer::menuBackCallback() {
    // Only the store has something to go back to; on the ranking the call is ignored.
    if (curContent != PanelSlides::kStore) return;
    playStoreAnim(PanelSlides::kHide);
    playRankAnim(PanelSlides::kShow);
    curContent = PanelSlides::kRanking;
    showStartText(false);
}

void MainLayer::menuHeroCallback() {
    // A tap on the tab already selected ends here, without reloading the list.
    if (rankType != kFortuneBoard) return;
    rankPanel->selectTab(kScoreBoard);
    // Set before updateSelfInfo, which passes rankType on to the panel to choose the player's own
    // figures.
    rankType = kScoreBoard;
    updateSelfInfo();
    updateRankTableView();
}

void MainLayer::menuConsumeCallback() {
    if (rankType != kScoreBoard) return;
    rankPanel->selectTab(kFortuneBoard);
    rankType = kFortuneBoard;
    updateSelfInfo();
    updateRankTableView();
}

void MainLayer::menuBuyCallback(tern::Ref* sender) {
    auto* button = dynamic_cast<tern::Node*>(sender);
    // The purchase is identified by the user data of the tapped node, so a sender that is not a
    // node cannot be served.
    if (!button) return;
    StoreTableDataSrc::buyGood(button->getUserData(), this);
}

// The first rule that matches answers the back key.
void MainLayer::keyBackClicked() {
    if (!isRunningHub(mainScene)) return;
    // The settlement screen and the open box swallow the key: nothing is closed, and no screen
    // beneath them reacts.
    if (mainScene->getChildByTag(MainScene::kSettleRewardTag)) return;
    if (OpenBoxLayer::getCurOpenBoxLayer()) return;
    if (SkillUpgradeLayer* skill = SkillUpgradeLayer::getCurSkillUpgradeLayer()) {
        skill->menuOnback();
        return;
    }
    if (PurchaseLayer* purchase = PurchaseLayer::getCurPurchaseLayer()) {
        purchase->keyBackClicked();
        return;
    }
    if (RankRuleLayer* rules = RankRuleLayer::getCurRankRuleLayer()) {
        rules->menuBackCallback();
        return;
    }
    // The upgrade screen and the nickname editor are asked before the scene's current sub-screen,
    // so one press closes just the inner one.
    if (UpgradeLayer* upgrade = UpgradeLayer::getCurUpgradeLayer()) {
        upgrade->menuOnBackCB();
        return;
    }
    if (EditNickLayer* editor = EditNickLayer::getCurEditNickLayer()) {
        editor->menuOnBackCB();
        return;
    }
    if (mainScene->getCurLayer()) {
        mainScene->closeCurLayer();
        return;
    }
    // With every overlay ruled out, the ranking is the hub's outermost view, so the key asks about
    // leaving the game. From the store it falls through and returns to the ranking.
    if (curContent != PanelSlides::kStore) {
        tern::log(tern::LogLevel::Debug, "hub: the back key on the ranking panel asks whether to leave");
        PlatformBridge::showExitDialog();
        return;
    }
    menuBackCallback();
}

bool MainLayer::onTouchBegan(tern::Touch*) {
    // Claims each touch that gets this far, since onTouchEnded is needed later to test it against
    // the figure.
    return true;
}

// A tap on the hero figure does what the change-hero button does.
void MainLayer::onTouchEnded(tern::Touch* touch) {
    // The layer can still receive touches while it is hidden behind a sub-screen or covered by
    // another scene, and those must not open the hero selection.
    if (!isVisible() || !isRunningHub(mainScene)) return;
    const tern::Point start = touch->getStartLocation();
    // Touches count y upward and the rectangle counts it downward. A touch at (600, 400) becomes
    // (600, 80), inside the area; one at (600, 80) becomes (600, 400), below its lower edge at
    // 375. The start point is used, so where the finger lifts does not matter.
    const tern::Point inView(start.x, kDesignHeight - start.y);
    if (!mainSpriteRect.containsPoint(inView)) return;
    if (ZoButton* change = heroDisplay->getChangeButton()) change->activate();
}

void MainLayer::onGetSelfInfoCallback(tern::HttpClient*, tern::HttpResponse* reply) {
    if (!NetDataMgr::checkReply(reply)) return;
    NetDataMgr::getInstance()->saveSelfInfo(reply);
    // The reply is stored even when another scene covers the hub. Only the refresh is dropped, and
    // the next onEnter makes up for it through updateControls.
    if (!isRunningHub(mainScene)) return;
    updateSelfData();
    updateSelfInfo();
}

void MainLayer::onUpdateSelfInfoCallback(tern::HttpClient*, tern::HttpResponse* reply) {
    if (!NetDataMgr::checkReply(reply)) return;
    NetDataMgr::getInstance()->saveUpdateRole(reply);
    if (!isRunningHub(mainScene)) return;
    updateSelfData();
    updateSelfInfo();
    updateRankTableView();
}

void MainLayer::onGetSettleTopCallback(tern::HttpClient*, tern::HttpResponse* reply) {
    if (!NetDataMgr::checkReply(reply)) return;
    NetDataMgr* net = NetDataMgr::getInstance();
    net->saveSettleRankInfo(reply);
    const bool ready =
        settle.onSettleDate(net->getSettleRank().date, ZoTime::getCurYear(), ZoTime::getCurDayInYear());
    // Polling keeps trying popSettleReward until the hub is visible and free of dialogs. If a run
    // covers the hub now, no polling starts and onEnter shows the settlement on return.
    if (ready && isRunningHub(mainScene)) settle.startPolling(this, [this] { popSettleReward(); });
}

void MainLayer::requestTmpSort(int score) {
    // The reply is delivered to the hub object, so without one the request is not sent at all.
    if (!getInstance()) {
        tern::log(tern::LogLevel::Warning, "hub: no hub to take the temporary rank of the revive offer");
        return;
    }
    NetDataMgr::getInstance()->postTmpSort(score, getInstance(), &MainLayer::onPostTmpSortCallback);
}

// A good reply puts the place into the open revive offer; a failed one leaves the offer as it is.
void MainLayer::onPostTmpSortCallback(tern::HttpClient*, tern::HttpResponse* reply) {
    if (!NetDataMgr::checkReply(reply)) return;
    PurchaseLayer* offer = PurchaseLayer::getCurPurchaseLayer();
    // By the time the reply arrives the offer may have been closed, or a purchase of another good
    // opened in its place; neither may be given a rank.
    if (!offer || !PurchaseLayer::isReviveGood(offer->getGoodItemId())) return;
    // The score board's row holds the place; the fortune board's row rides along.
    const RankPair rows = NetDataMgr::getInstance()->analyzeTmpSort(reply);
    // The two rows may come in either order: if the second is the score row it is taken, otherwise
    // the first is.
    const _RankBaseData& place = rows[1].node == kRankNodeScore ? rows[1] : rows[0];
    offer->showRank(place.index);
}

void MainLayer::describe(tern::NodeDescription& description) const {
    tern::Layer::describe(description);
    description.kind = "MainLayer";
}
