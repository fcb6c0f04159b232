/*
 * Builds the pause menu as a shaded panel with two buttons and ends it in one of two ways.
 * Continue hands over to the HUD's countdown and removes the layer; restart pops the whole scene,
 * and the layer goes with it. Both give up the layer's place as the current menu first.
 */
#include "ui/run/PauseLayer.h"

#include "data/GameUtils.h"
#include "engine/core/Director.h"
#include "game/GameScene.h"
#include "ui/run/HudLayer.h"
#include "ui/widgets/DialogParts.h"
#include "ui/widgets/ZoButton.h"

PauseLayer* PauseLayer::nodeWithTheGame(GameScene* scene) {
    return tern::createObject<PauseLayer>(scene);
}

bool PauseLayer::init(GameScene* scene) {
    if (!ZoDialog::init(ZoCallback(), false)) return false;
    gameScene = scene;
    DialogParts::addShade(this, 0);
    DialogParts::addPanel(this, "draw_bg_2.png", tern::Size(335, 210), tern::Point(400, 240), 0);
    DialogParts::addPanel(this, "draw_title_bg.png", tern::Size(335, 47), tern::Point(400, 340), 0);
    DialogParts::addPicture(this, "text_pause.png", tern::Point(400, 340), 0);
    struct Row {
        const char* frame;
        const char* caption;
        void (PauseLayer::*handler)();
        float y;
    };
    for (const Row& row : {Row{"draw_btn_1.png", "text_continue.png", &PauseLayer::menuOnContinueCB, 265},
                           Row{"draw_btn_3.png", "text_restart.png", &PauseLayer::menuOnRestartCB, 204}}) {
        // The handler is copied because the button outlives the row, which is gone once the loop
        // ends.
        auto handler = row.handler;
        ZoButton* button = GameUtils::createNormalBtn(
            row.frame, [this, handler](tern::Ref*) { (this->*handler)(); }, true, tern::Size(185, 48),
            row.caption);
        // A button that could not be made is left out, and the menu still opens with the other
        // one.
        if (!button) continue;
        button->setPosition(400, row.y);
        addChild(button, 1);
    }
    return true;
}

void PauseLayer::menuOnContinueCB() {
    // Removal may drop the last reference to the layer while this method is still running, so one
    // is held until it returns.
    tern::RefPtr<PauseLayer> keep(this);
    if (HudLayer* hud = HudLayer::of(gameScene)) hud->startResumeCountDown();
    stopBeingCurrent();
    getRemoved();
}

void PauseLayer::menuOnRestartCB() {
    stopBeingCurrent();
    tern::Director::getInstance()->popScene();
}

void PauseLayer::describe(tern::NodeDescription& description) const {
    ZoDialog::describe(description);
    description.kind = "PauseLayer";
}
