#pragma once
// The shop's screens on their own, in the hub's sandbox (HubTestEnv): the sheets the hub draws from are
// loaded and a plain running scene stands in for the hub. Cases of a table start afresh with restart().

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprites/Sprite.h"
#include "tests/ui/screens/HubTestEnv.h"

class ShopTest : public HubTestEnv {
protected:
    void SetUp() override {
        HubTestEnv::SetUp();
        ASSERT_TRUE(inventory().isCurrency(kGold)) << "the pack's catalogue is read";
        loadHubSheets();
        scene_ = startScene();
        onStage();
    }

    // What a test puts on the scene before each case.
    virtual void onStage() {}
    // A new installation with a new scene, for the next case of a table.
    void restart() {
        freshInstall();
        scene_ = startScene();
        onStage();
    }
    // The game ends and starts again: what is stored stays.
    void relaunch() {
        quitGame();
        scene_ = startScene();
    }

    // A dialog on the stand-in hub, placed at the screen's corner as the hub places it, after a frame.
    template <typename Dialog>
    Dialog* show(Dialog* dialog, int z) {
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->setPosition(0, 0);
        scene_->addChild(dialog, z);
        frames(1);
        return dialog;
    }

    static int price(const std::string& itemId) { return static_cast<int>(inventory().getItemPrice(itemId)); }

    // The sprites below `root` showing a frame.
    static std::vector<tern::Sprite*> spritesShowing(tern::Node* root, const std::string& frame) {
        std::vector<tern::Sprite*> found;
        for (tern::Sprite* sprite : findAll<tern::Sprite>(root))
            if (frameOf(sprite) == frame) found.push_back(sprite);
        return found;
    }

    tern::Scene* scene_ = nullptr;
};
