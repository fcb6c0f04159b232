#pragma once
// The shop's screens on their own, in the hub's sandbox (HubTestEnv): the sheets the hub draws from are
// loaded and a plain running scene stands in for the hub. Cases of a table start afresh with restart().

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "tests/ui/screens/HubTestEnv.h"

class ShopTest : public HubTestEnv {
protected:
    void SetUp() override {
        HubTestEnv::SetUp();
        ASSERT_TRUE(inventory().isCurrency(kGold)) << "the pack's catalogue is read";
        for (const char* sheet : MainScene::kSheets)
            tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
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

    static int balance(const std::string& itemId) { return inventory().getItemBalance(itemId); }
    static int price(const std::string& itemId) { return static_cast<int>(inventory().getItemPrice(itemId)); }
    static tern::SilentAudioBackend& audio() { return *tern::AudioEngine::getInstance()->silentBackend(); }

    // The frame a sprite or a nine-slice sprite shows, empty for anything else.
    static std::string frameOf(const tern::Node* node) {
        const tern::SpriteFrame* frame = nullptr;
        if (const auto* sprite = dynamic_cast<const tern::Sprite*>(node)) frame = sprite->displayFrame();
        if (const auto* panel = dynamic_cast<const tern::Scale9Sprite*>(node))
            frame = panel->getSpriteFrame();
        return frame ? frame->getName() : std::string();
    }

    // Every node below `root` (itself excluded) that is a T.
    template <typename T>
    static std::vector<T*> findAll(tern::Node* root) {
        std::vector<T*> found;
        for (tern::Node* child : root->getChildren()) {
            if (auto* hit = dynamic_cast<T*>(child)) found.push_back(hit);
            for (T* below : findAll<T>(child)) found.push_back(below);
        }
        return found;
    }

    // The sprites below `root` showing a frame.
    static std::vector<tern::Sprite*> spritesShowing(tern::Node* root, const std::string& frame) {
        std::vector<tern::Sprite*> found;
        for (tern::Sprite* sprite : findAll<tern::Sprite>(root))
            if (frameOf(sprite) == frame) found.push_back(sprite);
        return found;
    }

    tern::Scene* scene_ = nullptr;
};
