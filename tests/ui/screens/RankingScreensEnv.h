#pragma once
// The ranking screens in the screens' sandbox, on the real clock (the weekly settlement is dated by the
// week the test runs in), with every sheet the hub draws from and a plain running scene standing in for
// the hub until a test enters the real one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "tests/net/NetTestSupport.h"
#include "tests/ui/screens/ScreenSandbox.h"
#include "ui/screens/DailyRewardLayer.h"

class RankingScreensEnv : public ScreenSandbox {
protected:
    void SetUp() override {
        ScreenSandbox::SetUp();
        loadHubSheets();
        scene_ = startScene();
    }

    // The hub in place of the stand-in, with the day's login reward taken and its entrance played out.
    void enterHub() {
        hub_ = startHub();
        ASSERT_NE(hub_, nullptr);
        frames(1);
        takeTodaysReward();
        frames(30);
    }

    // A new hub offers the day's login reward first; a player takes it.
    static void takeTodaysReward() {
        if (DailyRewardLayer* reward = DailyRewardLayer::getCurDailyRewardLayer())
            reward->menuGetRewardCallback();
        frames(2);
        ASSERT_EQ(DailyRewardLayer::getCurDailyRewardLayer(), nullptr);
    }

    // The texts of the labels of one kind under a node, in drawing order.
    template <typename Label>
    static std::vector<std::string> textsOf(tern::Node* node) {
        std::vector<std::string> texts;
        for (const Label* label : findAll<Label>(node)) texts.push_back(label->getString());
        return texts;
    }

    tern::Scene* scene_ = nullptr;
    MainScene* hub_ = nullptr;
};
