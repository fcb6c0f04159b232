#pragma once
// The pause menu over a paused run: continue closes it and lets the HUD count the run back in; leave
// returns to the scene below the run without settling it, so nothing of the run is stored.

#include "ui/widgets/CurrentInstance.h"
#include "ui/widgets/ZoDialog.h"

class GameScene;

class PauseLayer : public ZoDialog, public CurrentInstance<PauseLayer> {
public:
    static PauseLayer* nodeWithTheGame(GameScene* scene);
    using ZoDialog::init;
    bool init(GameScene* scene);

    void menuOnContinueCB();
    void menuOnRestartCB();
    // The back key, which reaches the menu through the HUD only: one press, one countdown.
    void menuOnBackCB() { menuOnContinueCB(); }

    static PauseLayer* getCurPauseLayer() { return current(); }
    void describe(tern::NodeDescription& description) const override;

private:
    GameScene* gameScene = nullptr;
};
