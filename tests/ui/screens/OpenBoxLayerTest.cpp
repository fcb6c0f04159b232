// The treasure box: it opens on a tap, shows the bonus the profile holds for the next run, skips to
// that result on a tap while it opens, and closes on a tap on the result, telling the hub once.
#include <gtest/gtest.h>

#include <string>

#include "data/ParamManager.h"
#include "engine/armature/Armature.h"
#include "engine/text/LabelTTF.h"
#include "tests/ui/screens/ShopTestEnv.h"
#include "ui/screens/OpenBoxLayer.h"

namespace {

class OpenBoxTest : public ShopTest {
protected:
    void onStage() override { closed = 0; }
    OpenBoxLayer* open(int kind, int randomId) {
        // The dialog draws nothing itself: it shows the bonus the profile holds, so the profile is
        // set before the dialog is created.
        UserDataManager::sharedUserDataManager()->setRandomId(randomId);
        return show(OpenBoxLayer::create(this, &OpenBoxTest::onClosed, kind), 8);
    }
    // The body is the tappable 336 × 228 panel centred at (400, 216).
    static void tapBody() { tap(tern::Point(400, 216)); }
    // Returns the movement of the first armature under the dialog, or an empty string when there
    // is none.
    static std::string movementOf(OpenBoxLayer* dialog) {
        for (tern::Armature* box : findAll<tern::Armature>(dialog))
            return box->getAnimation()->getCurrentMovementID();
        return "";
    }
    // Counts the recorded audio calls that begin with playEffect and name the opening sound.
    // Searching backwards from position 0 can match only at the very start, so it works as a
    // prefix test.
    size_t openSounds() const {
        size_t n = 0;
        for (const std::string& call : audio().calls())
            n += call.rfind("playEffect", 0) == 0 && call.find("open_treasure.mp3") != std::string::npos ? 1
                                                                                                         : 0;
        return n;
    }
    void onClosed() { ++closed; }

    int closed = 0;
};

TEST_F(OpenBoxTest, TheBoxOpensByItselfAndRevealsTheDrawnBonus) {
    // The gold box uses the movements ending in 2 and the diamond box those ending in 1. Bonuses
    // 100 and 111 are the two ends of the diamond box's range.
    struct Case {
        int kind;
        int randomId;
        const char* idle;
        const char* opening;
    };
    for (const Case& c : {Case{OpenBoxLayer::kGoldBox, 4, "close2", "open2"},
                          Case{OpenBoxLayer::kGoldBox, 0, "close2", "open2"},
                          Case{OpenBoxLayer::kDiamondBox, 100, "close1", "open1"},
                          Case{OpenBoxLayer::kDiamondBox, 111, "close1", "open1"}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " bonus " + std::to_string(c.randomId));
        // A new sandbox for each case keeps the sound count and the close count of one case out of
        // the next.
        restart();
        OpenBoxLayer* dialog = open(c.kind, c.randomId);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(OpenBoxLayer::getCurOpenBoxLayer(), dialog);
        EXPECT_EQ(movementOf(dialog), c.idle);
        EXPECT_EQ(dialog->getResultLabel()->getString(), "");
        // Using at(0) raises an error when the hint sprite is missing, where a plain index would
        // be undefined.
        EXPECT_EQ(spritesShowing(dialog, "text_touchbox.png").at(0)->isVisible(), true);

        tapBody();
        EXPECT_EQ(dialog->getState(), OpenBoxLayer::kOpening);
        EXPECT_EQ(movementOf(dialog), c.opening);
        EXPECT_EQ(openSounds(), 1u);
        // The animation takes 0.4 s. At 60 frames a second, 20 frames are about 0.33 s and still
        // inside it, and the 10 after them reach 0.5 s, past its end.
        frames(20);
        EXPECT_EQ(dialog->getState(), OpenBoxLayer::kOpening) << "four frames of 0.1 s";
        frames(10);
        // The result must be showing before the checks below, which index the sprites that appear
        // with it.
        ASSERT_EQ(dialog->getState(), OpenBoxLayer::kResultShown);

        const _RandomItem* bonus = ParamManager::getRandomItemInfo(c.randomId);
        EXPECT_EQ(dialog->getResultLabel()->getString(), ResMgr::getInstance()->getString(bonus->desc));
        EXPECT_FALSE(dialog->getResultLabel()->getString().empty());
        ASSERT_EQ(spritesShowing(dialog, bonus->icon).size(), 1u);
        // The text starts right of the prize's picture and stays on its plate.
        const tern::Rect text = dialog->getResultLabel()->getBoundingBox();
        EXPECT_GE(text.getMinX(), spritesShowing(dialog, bonus->icon)[0]->getBoundingBox().getMaxX());
        EXPECT_LE(text.getMaxX(),
                  spritesShowing(dialog, "random_item_bg.png")[0]->getBoundingBox().getMaxX());
        EXPECT_EQ(spritesShowing(dialog, "random_item_bg.png").size(), 1u);
        EXPECT_FALSE(spritesShowing(dialog, "text_touchbox.png").at(0)->isVisible());
        EXPECT_EQ(closed, 0) << "the result waits for a tap";
    }
}

TEST_F(OpenBoxTest, ATapWhileOpeningShowsTheResultAndTheNextCloses) {
    // The reference keeps the dialog alive after it closes and leaves its parent, so the test can
    // still ask for its parent.
    tern::RefPtr<OpenBoxLayer> dialog(open(OpenBoxLayer::kGoldBox, 7));
    tapBody();
    frames(2);
    tapBody();
    EXPECT_EQ(dialog->getState(), OpenBoxLayer::kResultShown) << "at once";
    EXPECT_EQ(dialog->getResultLabel()->getString(),
              ResMgr::getInstance()->getString(ParamManager::getRandomItemInfo(7)->desc));
    // Sixty frames run well past the 0.4 s the opening would have taken. If its end still fired
    // after the skip, a second result plate would appear.
    frames(60);
    EXPECT_EQ(spritesShowing(dialog.get(), "random_item_bg.png").size(), 1u)
        << "the opening's end adds nothing more";
    EXPECT_EQ(openSounds(), 1u);
    EXPECT_EQ(closed, 0);

    tapBody();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(OpenBoxLayer::getCurOpenBoxLayer(), nullptr);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // A tap at the same place after closing must reach nothing, so the count stays at 1.
    tapBody();
    EXPECT_EQ(closed, 1);
}

// The dialog is modal: a tap beside the box does nothing, and nothing under it gets the touch.
TEST_F(OpenBoxTest, TapsBesideTheBoxChangeNothing) {
    OpenBoxLayer* dialog = open(OpenBoxLayer::kDiamondBox, 105);
    // The panel covers x from 232 to 568 and y from 102 to 330, so both points lie outside it.
    tap(tern::Point(100, 100));
    tap(tern::Point(700, 400));
    // kClosed is the state of the box before it opens, not of the dialog, which is still attached
    // to the scene as the next check shows.
    EXPECT_EQ(dialog->getState(), OpenBoxLayer::kClosed);
    EXPECT_EQ(dialog->getParent(), scene_);
}

}  // namespace
