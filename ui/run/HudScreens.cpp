/*
 * Opens the windows that lie over a run and decides what follows when each one closes. Resuming
 * and reviving share one countdown, and the member function handed to startCountDown decides which
 * of the two happens at its end. When the countdown, the revive offer or the tutorial box cannot
 * be created, control goes straight to the step it would have led to. The pause menu and the
 * result screen are added to the scene, the others to the HUD, and the scene may be null until
 * setScene has been called.
 */
#include "ui/run/HudScreens.h"

#include "data/GameUtils.h"
#include "data/UserDataManager.h"
#include "engine/core/Director.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/actors/Player.h"
#include "platform/InventoryService.h"
#include "ui/run/HudLayer.h"
#include "ui/run/PauseLayer.h"
#include "ui/run/ScoreLayer.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/widgets/MsgBox.h"
#include "ui/widgets/ZoCountDownAnim.h"

namespace {

constexpr int kWindowZ = 4;
constexpr int kFirstTutorialDiamonds = 40;

}  // namespace

void HudScreens::menuOnPause() {
    GameLayer* game = scene_ ? scene_->getGameLayer() : nullptr;
    // A run that is already paused, or a pause menu still current, makes a second press do
    // nothing, so menus do not stack.
    if (!game || game->getIsPause() || PauseLayer::getCurPauseLayer()) return;
    game->pauseGame();
    PauseLayer* menu = PauseLayer::nodeWithTheGame(scene_);
    if (!menu) return;
    menu->setPosition(0, 0);
    scene_->addChild(menu, kWindowZ);
}

void HudScreens::startResumeCountDown() {
    startCountDown(&HudScreens::resumeRun);
}

void HudScreens::menuOnReliveConfirm() {
    startCountDown(&HudScreens::reviveHero);
}

// The run stays still until the last picture has been shown; each picture ticks.
void HudScreens::startCountDown(void (HudScreens::*end)()) {
    // Three pictures at 1.0 second each keep the run still for about three seconds before the end
    // callback fires.
    ZoCountDownAnim* countDown =
        ZoCountDownAnim::createWith(ZoCallback(this, end), ZoCallback(this, &HudScreens::tick), 1.0f,
                                    {"ready_3.png", "ready_2.png", "ready_1.png"});
    // With no animation nothing would ever call the end function, so it runs at once and the run
    // does not stay frozen.
    if (!countDown) {
        (this->*end)();
        return;
    }
    countDown->setPosition(0, 0);
    hud_.addChild(countDown, kWindowZ);
}

void HudScreens::tick() {
    GameUtils::playEffect("count_down.mp3");
}

void HudScreens::resumeRun() {
    if (GameLayer* game = scene_ ? scene_->getGameLayer() : nullptr) game->resumeGame();
}

void HudScreens::reviveHero() {
    if (GameLayer* game = scene_ ? scene_->getGameLayer() : nullptr) game->doPlayerRelive();
}

// The offer asks the ranking server where the run's score would place while it waits for the answer.
void HudScreens::popReliveDialog() {
    // With 19 diamonds the run goes to its result, with 20 the offer appears. The call goes
    // through the HUD because its menuOnReliveCancel is virtual.
    if (UserDataManager::sharedUserDataManager()->getDiamondCount() < kReviveDiamonds) {
        hud_.menuOnReliveCancel();
        return;
    }
    Player* hero = scene_ && scene_->getGameLayer() ? scene_->getGameLayer()->getHero() : nullptr;
    MainLayer::requestTmpSort(hero ? hero->getTotalScore() : 0);
    PurchaseLayer* offer = PurchaseLayer::create(ZoCallback(), PurchaseLayer::kReviveGood, "");
    if (!offer) {
        hud_.menuOnReliveCancel();
        return;
    }
    offer->setPosition(0, 0);
    hud_.addChild(offer, kWindowZ);
}

// One result screen per run, whichever way the run ended.
void HudScreens::menuOnReliveCancel() {
    if (!scene_ || ScoreLayer::getCurScoreLayer()) return;
    ScoreLayer* result = ScoreLayer::nodeWithTheGame(scene_);
    if (!result) return;
    result->setPosition(0, 0);
    scene_->addChild(result, kWindowZ);
}

void HudScreens::popGuideFinishDialog() {
    if (MsgBox::getCurMsgBox()) return;
    // Both answers lead to menuOnFinishGuide, so the tutorial ends whichever button is pressed.
    MsgBox* box = MsgBox::create(MsgBox::kKindTutorialEnd, this, &HudScreens::menuOnFinishGuide,
                                 &HudScreens::menuOnFinishGuide);
    if (!box) {
        menuOnFinishGuide();
        return;
    }
    box->setPosition(0, 0);
    hud_.addChild(box, kWindowZ);
}

// The first finished tutorial earns diamonds once; the profile remembers it.
void HudScreens::menuOnFinishGuide() {
    UserDataManager* profile = UserDataManager::sharedUserDataManager();
    // The flag is read before it is cleared below. The first finish gives 40 diamonds, and later
    // ones find it false and give none.
    if (profile->getIsFirst())
        InventoryService::getInstance()->giveItem(kItemIdDiamond, kFirstTutorialDiamonds);
    profile->setIsFirst(false);
    profile->saveUserData();
    tern::Director::getInstance()->popScene();
}

void HudScreens::keyBackClicked() {
    // Checked first, so the key cannot open the pause menu while the run is about to restart.
    if (ZoCountDownAnim::getCurCountDownAnim()) return;
    if (MsgBox* box = MsgBox::getCurMsgBox()) {
        box->menuCancelCallback();
    } else if (PauseLayer* menu = PauseLayer::getCurPauseLayer()) {
        menu->menuOnBackCB();
    } else if (ScoreLayer* result = ScoreLayer::getCurScoreLayer()) {
        result->menuOnContinueCB();
    } else if (!PurchaseLayer::getCurPurchaseLayer()) {
        menuOnPause();
    }
}
