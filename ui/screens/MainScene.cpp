/*
 * Builds the hub from back to front and switches between the hub layer and one sub-screen at a
 * time. Sub-screens go through showSubScreen, which takes a factory and a refresh function, so the
 * code that opens and closes them needs no knowledge of their types. curLayer and curLayerRefresh
 * are set and cleared together, and an empty curLayer means that no sub-screen is open. Balance
 * changes come in through updateControls, which passes them on to the labels, the open sub-screen
 * and the visible hub layer. Methods that use the labels or mainLayer need a successful init
 * first.
 */
#include "ui/screens/MainScene.h"

#include <string>

#include "data/UserDataManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/LabelBMFont.h"
#include "game/SceneryNode.h"
#include "ui/run/DialogParts.h"
#include "ui/screens/GoldLayer.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/RoleSelectLayer.h"
#include "ui/screens/UserInfoLayer.h"
#include "ui/widgets/ZoButton.h"

namespace {

const char* const kCloudSheet = "ui/mainui.plist";
const char* const kCloudTexture = "ui/mainui.pvr.ccz";
const char* const kCloudFrame = "cloud_bg.png";
const char* const kNumberFont = "fonts/number2.fnt";
const tern::Size kValueBoxSize(179, 43);
constexpr float kEntranceScale = 0.1f;
constexpr float kEntranceSeconds = 0.2f;

std::string count(int n) {
    return std::to_string(n);
}

}  // namespace

// The array's length is fixed in the class declaration, so a fifth sheet needs a change in both
// places.
const char* const MainScene::kSheets[4] = {"ui/mainui.plist", "ui/gameui.plist", "ui/gametext.plist",
                                           "ui/otherui.plist"};

bool MainScene::init() {
    if (!tern::Scene::init()) return false;
    // The sheets go in before any child is built, because the hub's children draw from their
    // frames.
    for (const char* sheet : kSheets) tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    if (tern::Sprite* background = tern::Sprite::create("bg_ui.jpg")) {
        background->setPosition(400, 240);
        addChild(background, 0);
    }
    addClouds();
    addCurrencyBar();
    // Without a hub layer init fails: showMainLayer, updateControls and itemPurchased use
    // mainLayer with no null check.
    mainLayer = MainLayer::nodeWithTheGame(this);
    if (!mainLayer) return false;
    addChild(mainLayer, kMainLayerZ);
    // Makes the engine call update every frame; without it the clouds stand still.
    scheduleUpdate();
    return true;
}

// One strip low on the sky, and a faint mirrored one kept hidden above the screen.
void MainScene::addClouds() {
    clouds[0] = SceneryNode::create(kCloudSheet, kCloudTexture, kCloudFrame);
    clouds[1] = SceneryNode::create(kCloudSheet, kCloudTexture, kCloudFrame);
    // The clouds come as a pair or not at all; the null entries make update skip them.
    if (!clouds[0] || !clouds[1]) {
        clouds[0] = clouds[1] = nullptr;
        return;
    }
    clouds[0]->setPosition(0, -20);
    addChild(clouds[0], 1);
    clouds[1]->setPosition(0, 580);
    clouds[1]->setScaleY(-1);
    clouds[1]->setSceneryOpacity(122);
    // Hidden, but still in the array, so update moves it along with the visible strip.
    clouds[1]->setSceneryVisable(false);
    addChild(clouds[1], 1);
}

// The second box starts at 415 + 179 = 594, exactly one box width after the first, and its icon
// and label keep the same offsets: 26 and 91 from the box's x.
void MainScene::addCurrencyBar() {
    DialogParts::addPanel(this, "main_value_bg.png", kValueBoxSize, tern::Point(415, 429), 1,
                          tern::Point(0, 0));
    DialogParts::addPicture(this, "icon_gold.png", tern::Point(441, 450), 1);
    goldLabel = tern::LabelBMFont::create("0", kNumberFont);
    goldLabel->setColor(tern::Color3B(255, 255, 0));
    goldLabel->setPosition(506, 450);
    addChild(goldLabel, 1);
    DialogParts::addPanel(this, "main_value_bg.png", kValueBoxSize, tern::Point(594, 429), 1,
                          tern::Point(0, 0));
    DialogParts::addPicture(this, "icon_diamond.png", tern::Point(620, 450), 1);
    diamondLabel = tern::LabelBMFont::create("0", kNumberFont);
    diamondLabel->setPosition(685, 450);
    addChild(diamondLabel, 1);

    goldAddButton = ZoButton::create("btn_add.png", [this](tern::Ref*) { menuGoldAddCallback(); });
    if (goldAddButton) {
        goldAddButton->setPosition(571, 450);
        tern::Menu* menu = tern::Menu::create(goldAddButton);
        // With the menu at the origin, the button's position is in scene coordinates like the
        // labels around it.
        menu->setPosition(0, 0);
        addChild(menu, 1);
    }
    // Replaces the "0" placeholders with the profile's balances before the first frame is drawn.
    updateLblGold();
    updateLblDiamond();
}

void MainScene::update(float) {
    for (SceneryNode* cloud : clouds)
        if (cloud) cloud->setPositionX(cloud->getPositionX() - kCloudStep);
}

void MainScene::showMainLayer() {
    // updateControls of this scene skips a hidden hub layer, so whatever changed meanwhile is
    // caught up here before it shows.
    mainLayer->updateControls();
    mainLayer->setVisible(true);
}

void MainScene::hideMainLayer() {
    mainLayer->setVisible(false);
}

void MainScene::showSubScreen(int tag, const SubScreenFactory& make, std::function<void()> refresh) {
    // With screen 102 open, a request for 105 closes 102 and builds 105; a second request for 102
    // skips both blocks and uses neither `make` nor `refresh`.
    if (curLayer && curLayer->getTag() != tag) removeCurLayer();
    if (!curLayer) {
        tern::Node* screen = make();
        if (!screen) {
            tern::log(tern::LogLevel::Warning, "hub: the sub-screen %d could not be built", tag);
            // The previous sub-screen is already gone and the caller may have hidden the hub
            // layer, so it is shown again to keep the player from an empty hub.
            showMainLayer();
            return;
        }
        screen->setTag(tag);
        curLayer = screen;
        curLayerRefresh = std::move(refresh);
        addChild(screen, kSubScreenZ);
        // The sub-screen covers the hub: fingers resting on the hub's buttons lose their touch, so
        // lifting one later buys nothing the player no longer sees.
        tern::Director::getInstance()->getTouchDispatcher().cancelOtherTouches();
    }
    curLayer->setScale(kEntranceScale);
    curLayer->runAction(tern::ScaleTo::create(kEntranceSeconds, 1.0f));
}

void MainScene::removeCurLayer() {
    if (!curLayer) return;
    // Taking the reference out of curLayer first means the scene already counts as having no
    // sub-screen while the node is removed, and `closing` keeps the node alive until this method
    // ends.
    tern::RefPtr<tern::Node> closing = std::move(curLayer);
    curLayerRefresh = nullptr;
    closing->removeFromParent();
}

void MainScene::closeCurLayer() {
    // The hub layer returns first, so it is in place when the sub-screen over it goes.
    // removeCurLayer alone leaves the hub layer's visibility as it is.
    showMainLayer();
    removeCurLayer();
}

void MainScene::showGoldLayer() {
    showSubScreen(
        kGoldLayerTag, [this] { return GoldLayer::nodeWithTheGame(this, &MainScene::closeCurLayer); },
        [this] {
            // The layer is looked up through curLayer at each refresh instead of being captured,
            // so the closure holds no pointer that could outlive it.
            if (auto* gold = dynamic_cast<GoldLayer*>(curLayer.get())) gold->updateControls();
        });
}

void MainScene::showRoleSelLayer() {
    showSubScreen(
        kRoleSelectTag, [this] { return RoleSelectLayer::nodeWithTheGame(this); },
        [this] {
            if (auto* heroes = dynamic_cast<RoleSelectLayer*>(curLayer.get())) heroes->updateControls();
        });
}

void MainScene::showUserInfoLayer() {
    showUserInfo([this] { return UserInfoLayer::nodeWithTheGame(this); });
}

void MainScene::showUserInfoLayer(int index) {
    showUserInfo([this, index] { return UserInfoLayer::nodeWithTheGame(this, index); });
}

// Callers differ only in the factory. They share one tag, so an information screen that is already
// open stays and `make` is not run.
void MainScene::showUserInfo(const SubScreenFactory& make) {
    showSubScreen(kUserInfoTag, make, [this] {
        if (auto* info = dynamic_cast<UserInfoLayer*>(curLayer.get())) info->refresh();
    });
}

void MainScene::menuGoldAddCallback() {
    // Hidden before the exchange opens: if the exchange can't be built, showSubScreen shows the
    // hub layer again, and the reverse order would undo that.
    hideMainLayer();
    showGoldLayer();
}

void MainScene::updateLblGold() {
    goldLabel->setString(count(UserDataManager::sharedUserDataManager()->getGoldCount()));
}

void MainScene::updateLblDiamond() {
    diamondLabel->setString(count(UserDataManager::sharedUserDataManager()->getDiamondCount()));
}

void MainScene::updateControls() {
    updateLblGold();
    updateLblDiamond();
    // The refresh function may be empty, and calling an empty std::function throws.
    if (curLayer && curLayerRefresh) curLayerRefresh();
    if (mainLayer->isVisible()) mainLayer->updateControls();
}

void MainScene::enableBtn() {
    if (goldAddButton) goldAddButton->setEnabled(true);
}

void MainScene::unableBtn() {
    if (goldAddButton) goldAddButton->setEnabled(false);
}

void MainScene::itemPurchased(const std::string& itemId) {
    updateControls();
    // The hub layer hears of the purchase even while it is hidden, after the balances are up to
    // date.
    mainLayer->itemPurchased(itemId);
}

MainScene* MainScene::runningHub() {
    if (!tern::Director::hasInstance()) return nullptr;
    // The cast gives null both for no running scene and for a scene of another type.
    return dynamic_cast<MainScene*>(tern::Director::getInstance()->getRunningScene());
}

void MainScene::describe(tern::NodeDescription& description) const {
    tern::Scene::describe(description);
    description.kind = "MainScene";
}
