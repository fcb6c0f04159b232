#pragma once
// The pause menu over a paused run: continue closes it and lets the HUD count the run back in; leave
// returns to the scene below the run without settling it, so nothing of the run is stored.

#include "ui/widgets/ZoDialog.h"

class GameScene;

class PauseLayer : public ZoDialog {
public:
    static PauseLayer* nodeWithTheGame(GameScene* scene);
    PauseLayer();
    ~PauseLayer() override;
    using ZoDialog::init;
    bool init(GameScene* scene);

    void menuOnContinueCB();
    void menuOnRestartCB();
    // The back key, which reaches the menu through the HUD only: one press, one countdown.
    void menuOnBackCB() { menuOnContinueCB(); }

    static PauseLayer* getCurPauseLayer() { return s_pCurPauseLayer; }
    void describe(tern::NodeDescription& description) const override;

private:
    static PauseLayer* s_pCurPauseLayer;
    GameScene* gameScene = nullptr;
};
