#pragma once
// The windows the HUD opens over a run and the way the back key reaches them: the pause menu, the
// three-second countdowns that bring the run back after a pause or a revive, the revive offer, the
// result screen and the tutorial's end box. Owned by the HUD, which forwards to it.

class GameScene;
class HudLayer;

class HudScreens {
public:
    // Diamonds a revive costs; with fewer the offer is not made and the run goes to its result.
    static constexpr int kReviveDiamonds = 20;

    HudScreens(HudLayer& hud) : hud_(hud) {}
    void setScene(GameScene* scene) { scene_ = scene; }

    void menuOnPause();
    void startResumeCountDown();
    void popReliveDialog();
    void menuOnReliveConfirm();
    void menuOnReliveCancel();
    void popGuideFinishDialog();
    void menuOnFinishGuide();
    // Back key: a countdown waits; a message box, the pause menu and the result screen answer it; the
    // purchase dialog answers it itself; otherwise the run pauses.
    void keyBackClicked();

private:
    void startCountDown(void (HudScreens::*end)());
    void resumeRun();
    void reviveHero();
    void tick();

    HudLayer& hud_;
    GameScene* scene_ = nullptr;
};
