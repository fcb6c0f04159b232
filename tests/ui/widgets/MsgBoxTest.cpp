/*
 * Checks the message box and the tutorial box: which buttons and pictures they are built with, and
 * how they answer and close. Both are given a screen and its member functions as handlers, and the
 * screen logs each answer so that the tests can compare the calls in order. Taps go through the
 * real dispatcher, with the box placed at the origin so that its inner positions are also screen
 * positions. The first-time flag lives in shared user data and outlasts a test, so the fixture
 * puts it back.
 */
#include <gtest/gtest.h>

#include "data/UserDataManager.h"
#include "engine/text/LabelTTF.h"
#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/widgets/MsgBox.h"
#include "ui/widgets/ZoButton.h"
#include "ui/widgets/ZoMsgBox.h"

using namespace tern;
using namespace widgettest;

namespace {

// The target of the boxes' handlers. The log keeps the order of the answers, not just their
// number.
class Screen : public Node {
public:
    static Screen* create() { return createObject<Screen>(); }
    void onConfirm() { log.add("confirm"); }
    void onCancel() { log.add("cancel"); }
    tern::testing::CallLog log;
};

// Looks at direct children only and keeps their order, which lets a test pair each button with an
// expected position and caption.
std::vector<ZoButton*> buttonsOf(Node* box) {
    std::vector<ZoButton*> buttons;
    for (Node* child : box->getChildren())
        if (auto* button = dynamic_cast<ZoButton*>(child)) buttons.push_back(button);
    return buttons;
}

class MsgBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        screen_ = Screen::create();
        scene_->addChild(screen_);
    }
    void TearDown() override {
        // Put back before the base class tears the engine down, so a test that changed the flag
        // does not affect the next one.
        UserDataManager::sharedUserDataManager()->setIsFirst(wasFirst_);
        WidgetTest::TearDown();
    }
    // Opens a box with both handlers bound to the screen; the keys decide which buttons it gets.
    // The scene holds the box, so a test that looks at it after closing needs a reference of its
    // own.
    ZoMsgBox* openMsgBox(const std::string& confirmKey, const std::string& cancelKey) {
        ZoMsgBox* box = ZoMsgBox::create(screen_, "msg_quit", confirmKey, &Screen::onConfirm, cancelKey,
                                         &Screen::onCancel);
        box->setPosition(0, 0);
        scene_->addChild(box, 4);
        return box;
    }

    Screen* screen_ = nullptr;
    // Read while the fixture is being constructed, before SetUp or the test body can change the
    // flag.
    bool wasFirst_ = UserDataManager::sharedUserDataManager()->getIsFirst();
};

// A confirm button alone is centred at 400. With a cancel button beside it, it moves to 330 and
// cancel takes 490. Cancel alone stays at 490 and is not centred.
TEST_F(MsgBoxTest, ButtonPositionsFollowTheKeysGiven) {
    struct Case {
        const char* confirmKey;
        const char* cancelKey;
        std::vector<float> xs;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"btn_yes", "", {400}, {"Yes"}},
        {"btn_yes", "btn_no", {330, 490}, {"Yes", "No"}},
        {"", "btn_no", {490}, {"No"}},
        {"", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.confirmKey) + "/" + c.cancelKey);
        // Keeps the box alive past getRemoved at the end of the case.
        RefPtr<ZoMsgBox> box(openMsgBox(c.confirmKey, c.cancelKey));
        std::vector<float> xs;
        std::vector<std::string> captions;
        for (ZoButton* button : buttonsOf(box.get())) {
            EXPECT_EQ(button->getPositionY(), 190);
            EXPECT_EQ(button->getZOrder(), 1);
            xs.push_back(button->getPositionX());
            captions.push_back(button->getTextLabel()->getString());
        }
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(captions, c.captions);
        box->getRemoved();
    }
}

// The box is given the key msg_quit and must show the text found for it, not the key itself. The
// background lies at z -1, behind the message and the buttons.
TEST_F(MsgBoxTest, MessageAndBackgroundUseTheTextTableAndDefaults) {
    ZoMsgBox* box = openMsgBox("btn_yes", "");
    LabelTTF* message = nullptr;
    Sprite* background = nullptr;
    for (Node* child : box->getChildren()) {
        if (auto* label = dynamic_cast<LabelTTF*>(child)) message = label;
        if (auto* sprite = dynamic_cast<Sprite*>(child)) background = sprite;
    }
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "Leave the run?");
    EXPECT_EQ(message->getPosition(), Point(410, 280));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getDisplayName(), "alert_bg.png");
    EXPECT_EQ(background->getZOrder(), -1);
}

TEST_F(MsgBoxTest, TappingAButtonRunsItsHandlerAndClosesTheBox) {
    struct Case {
        Point at;
        const char* heard;
    };
    for (const Case& c : {Case{Point(330, 190), "confirm"}, Case{Point(490, 190), "cancel"}}) {
        SCOPED_TRACE(c.heard);
        // The screen is shared by both cases, so the first answer must not be counted in the
        // second.
        screen_->log.calls.clear();
        // The tap takes the box out of the scene; this reference keeps it valid for the parent
        // check afterwards.
        RefPtr<ZoMsgBox> box(openMsgBox("btn_yes", "btn_no"));
        EXPECT_EQ(ZoMsgBox::getCurMsgBox(), box.get());
        tap(c.at);
        EXPECT_EQ(screen_->log.calls, std::vector<std::string>{c.heard});
        EXPECT_EQ(box->getParent(), nullptr);
    }
}

// Unlike a dialog that closes on outside touches, the box stays in the scene until it is answered.
TEST_F(MsgBoxTest, OutsideTouchesNeitherCloseNorAnswer) {
    ZoMsgBox* box = openMsgBox("btn_yes", "btn_no");
    tap(Point(10, 10));
    EXPECT_TRUE(screen_->log.calls.empty());
    EXPECT_EQ(box->getParent(), scene_);
}

// Each class keeps its own current pointer, so opening a second ZoMsgBox leaves the tutorial box
// current for MsgBox.
TEST_F(MsgBoxTest, CurrentPointerFollowsTheNewestBoxOfEachClass) {
    {
        RefPtr<ZoMsgBox> first(openMsgBox("btn_yes", ""));
        RefPtr<MsgBox> tutorial(MsgBox::create(0, screen_, &Screen::onConfirm, &Screen::onCancel));
        {
            // The inner block drops this reference before the frame runs, so the test itself no
            // longer holds the box when the pointer is checked.
            RefPtr<ZoMsgBox> second(openMsgBox("btn_yes", ""));
            EXPECT_EQ(ZoMsgBox::getCurMsgBox(), second.get());
            EXPECT_EQ(MsgBox::getCurMsgBox(), tutorial.get());
            second->getRemoved();
        }
        frames(1);
        // The newest went away; the older one is not brought back.
        EXPECT_EQ(ZoMsgBox::getCurMsgBox(), nullptr);
        first->getRemoved();
    }
    frames(1);
    EXPECT_EQ(MsgBox::getCurMsgBox(), nullptr);
}

TEST_F(MsgBoxTest, TutorialEndTipDependsOnTheFirstTimeFlag) {
    struct Case {
        int kind;
        bool first;
        std::vector<std::string> pictures;
    };
    const Case cases[] = {
        {MsgBox::kKindTutorialEnd, true, {"guide_title.png", "guide_end_tips_1.png"}},
        {MsgBox::kKindTutorialEnd, false, {"guide_title.png", "guide_end_tips.png"}},
        {0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " first " << c.first);
        // Set before the box is made, because the pictures are compared right after creation with
        // no later update.
        UserDataManager::sharedUserDataManager()->setIsFirst(c.first);
        RefPtr<MsgBox> box(MsgBox::create(c.kind, screen_, &Screen::onConfirm, &Screen::onCancel));
        std::vector<std::string> pictures;
        for (Node* child : box->getChildren())
            if (auto* sprite = dynamic_cast<Sprite*>(child)) pictures.push_back(sprite->getDisplayName());
        EXPECT_EQ(pictures, c.pictures);
        // A kind without pictures still gets its single button.
        EXPECT_EQ(buttonsOf(box.get()).size(), 1u);
    }
}

// The tutorial box has no cancel button, so cancelling is reached by calling the callback. Both
// ways run the handler and take the box out of its parent.
TEST_F(MsgBoxTest, TutorialBoxConfirmsByTouchAndCancelsByCall) {
    RefPtr<MsgBox> box(
        MsgBox::create(MsgBox::kKindTutorialEnd, screen_, &Screen::onConfirm, &Screen::onCancel));
    box->setPosition(0, 0);
    scene_->addChild(box.get(), 4);
    // Throws if the box has no button, which fails the test instead of reading past the end.
    ZoButton* confirm = buttonsOf(box.get()).at(0);
    EXPECT_EQ(confirm->getPosition(), Point(400, 140));
    EXPECT_EQ(confirm->getContentSize(), Size(140, 47));
    tap(Point(400, 140));
    EXPECT_EQ(screen_->log.calls, std::vector<std::string>{"confirm"});
    EXPECT_EQ(box->getParent(), nullptr);

    RefPtr<MsgBox> again(
        MsgBox::create(MsgBox::kKindTutorialEnd, screen_, &Screen::onConfirm, &Screen::onCancel));
    scene_->addChild(again.get(), 4);
    again->menuCancelCallback();  // what the HUD's back key does
    // The log was not cleared, so it holds the first box's answer followed by this one.
    EXPECT_EQ(screen_->log.calls, (std::vector<std::string>{"confirm", "cancel"}));
    EXPECT_EQ(again->getParent(), nullptr);
}

}  // namespace
