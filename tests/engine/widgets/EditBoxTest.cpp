/*
 * The tests drive an EditBox in two ways: directly through beginEditing, insertText and
 * deleteBackward, or as a player would, with taps sent to the TouchDispatcher and text sent to
 * TextInput, which passes it to the field in focus. The second way needs the box in a running
 * scene, which showBox sets up. Delegate calls are written to one list of strings, so a test can
 * compare the calls and their order in a single check.
 */
#include "engine/widgets/EditBox.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/input/TextInput.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"

namespace tern {
namespace {

// "日本語" and friends: three bytes per character.
const std::string kJapanese =
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x8B\xE3\x83\x83"
    "\xE3\x82\xAF\xE3\x83\x8D\xE3\x83\xBC\xE3\x83\xA0";  // 10 characters

// One shared list, not a counter per callback, keeps the order between different callbacks, such
// as end before return.
class Recorder : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        events.push_back("changed:" + text);
    }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
    std::vector<std::string> events;
};

class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::getInstance()->setAssetRoot(RUNNER_TEST_FIXTURES "/text"); }
    void TearDown() override { Director::destroyInstance(); }

    // The nickname field: 244 × 53 centred at (400, 250), asked before a dialog at -328.
    EditBox* showBox() {
        Node* background = Node::create();
        background->setContentSize(Size(244, 53));
        EditBox* box = EditBox::create(Size(244, 53), background);
        box->setPosition(400, 250);
        // Lower numbers are asked first, so -329 comes just ahead of a dialog at -328.
        box->setTouchPriority(-329);
        box->setDelegate(&recorder);
        scene = Scene::create();
        scene->addChild(box);
        Director::getInstance()->runWithScene(scene);
        // Runs one frame so that tests start with a scene that has already been through the main
        // loop.
        Director::getInstance()->mainLoop(1.0f / 60);
        return box;
    }
    // Both calls carry the same touch id, which ties the release to the press.
    static void tap(Point p) {
        TouchDispatcher& touches = Director::getInstance()->getTouchDispatcher();
        touches.touchesBegan(1, p);
        touches.touchesEnded(1, p);
    }

    // Belongs to the fixture, so it still exists while TearDown destroys the Director and with it
    // the scene.
    Recorder recorder;
    Scene* scene = nullptr;
};

// Limits count characters while std::string counts bytes: six of the three-byte characters are 6 *
// 3 = 18 bytes. In the typing case two places are left, so two of the three two-byte characters go
// in. A limit of 0 means none. The literals with malformed bytes are split because a hex escape
// takes in every hex digit that follows, and b and c are hex digits.
TEST_F(EditBoxTest, MaxLengthCountsCharactersAndNeverCutsOne) {
    struct Case {
        const char* name;
        int maxLength;
        std::string initial;
        std::string typed;
        std::string expected;
    } cases[] = {
        {"ascii cut", 6, "abcdefgh", "", "abcdef"},
        {"multi-byte cut", 6, kJapanese, "", kJapanese.substr(0, 18)},
        {"typing stops at the limit", 6, "abcd", "\xC3\xA9\xC3\xA9\xC3\xA9", "abcd\xC3\xA9\xC3\xA9"},
        {"full field takes nothing", 3, "abc", "d", "abc"},
        {"no limit", 0, kJapanese, "x", kJapanese + "x"},
        {"malformed bytes dropped", 6,
         "a\xFF"
         "b",
         "\x80"
         "c",
         "abc"},
    };
    for (const Case& c : cases) {
        EditBox* box = EditBox::create(Size(200, 40), nullptr);
        box->setMaxLength(c.maxLength);
        // The limit is already set here, so this text is cut at once; the typed text below then
        // meets a field that may be full.
        box->setText(c.initial);
        box->beginEditing();
        box->insertText(c.typed);
        EXPECT_EQ(box->getText(), c.expected) << c.name;
        box->endEditing();
    }
}

TEST_F(EditBoxTest, LimitAppliesToTextAlreadyThere) {
    EditBox* box = EditBox::create(Size(200, 40), nullptr);
    box->setText(kJapanese);
    // The reverse order of the test above: lowering the limit trims the stored text from 10
    // characters to 6 without waiting for an edit.
    box->setMaxLength(6);
    EXPECT_EQ(box->getText(), kJapanese.substr(0, 18));
}

TEST_F(EditBoxTest, PlaceholderShownOnlyWhileEmpty) {
    EditBox* box = EditBox::create(Size(200, 40), nullptr);
    box->setPlaceHolder("nickname");
    // The two colours differ so that a mix-up between the labels would show.
    box->setPlaceholderFontColor(Color3B(1, 2, 3));
    box->setFontColor(Color3B(4, 5, 6));
    EXPECT_TRUE(box->getPlaceholderLabel()->isVisible());
    EXPECT_FALSE(box->getTextLabel()->isVisible());
    EXPECT_EQ(box->getPlaceholderLabel()->getString(), "nickname");
    EXPECT_EQ(box->getPlaceholderLabel()->getColor(), Color3B(1, 2, 3));

    box->setText("Kit");
    EXPECT_FALSE(box->getPlaceholderLabel()->isVisible());
    EXPECT_TRUE(box->getTextLabel()->isVisible());
    EXPECT_EQ(box->getTextLabel()->getString(), "Kit");
    EXPECT_EQ(box->getTextLabel()->getColor(), Color3B(4, 5, 6));

    box->beginEditing();
    // One call for each letter of "Kit". The placeholder returns as soon as the text is empty,
    // even though editing is still going on.
    for (int i = 0; i < 3; ++i) box->deleteBackward();
    EXPECT_TRUE(box->getPlaceholderLabel()->isVisible());
    EXPECT_FALSE(box->getTextLabel()->isVisible());
}

TEST_F(EditBoxTest, TapFocusesAndTextArrivesOnlyWhileFocused) {
    EditBox* box = showBox();
    TextInput* input = TextInput::getInstance();
    // Nothing has the focus yet, so the text is dropped and not kept for the field that gets it
    // later.
    input->insertText("ignored");
    EXPECT_EQ(box->getText(), "");
    EXPECT_FALSE(input->wantsText());

    tap(Point(400, 250));
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(input->getFocus(), box);
    EXPECT_TRUE(input->wantsText());
    input->insertText("Ab");
    input->insertText("\xC3\xA9");
    // Takes away the whole two-byte character, not its last byte, which leaves "Ab".
    input->deleteBackward();
    input->insertText("c");
    EXPECT_EQ(box->getText(), "Abc");

    // A touch elsewhere ends editing and is not taken from what lies below.
    tap(Point(100, 100));
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(input->wantsText());
    input->insertText("zzz");
    EXPECT_EQ(box->getText(), "Abc");
    // Each insert or delete reports the full text after it. Neither "ignored" nor "zzz" leaves an
    // entry, as both came while the field had no focus.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "changed:Ab", "changed:Ab\xC3\xA9",
                                                         "changed:Ab", "changed:Abc", "end"}));
}

TEST_F(EditBoxTest, ItsPriorityPutsItBeforeASwallowingDialog) {
    // Claims each touch it is asked about and counts them, so the count shows which touches got
    // past the box.
    struct Dialog : Layer {
        bool onTouchBegan(Touch*) override {
            ++touches;
            return true;
        }
        int touches = 0;
    };
    EditBox* box = showBox();
    auto* dialog = createObject<Dialog>();
    dialog->setTouchPriority(-328);
    dialog->setTouchEnabled(true);
    scene->addChild(dialog);
    tap(Point(400, 250));
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(dialog->touches, 0);
    // The box spans y 223.5 to 276.5, so this tap misses it: the field loses the focus, yet the
    // dialog still receives the touch.
    tap(Point(400, 100));
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(dialog->touches, 1);
}

TEST_F(EditBoxTest, ReturnEndsEditingAndSingleLineDropsBreaks) {
    EditBox* box = showBox();
    box->setInputMode(EditBox::InputMode::SingleLine);
    box->setReturnType(EditBox::ReturnType::Done);
    tap(Point(400, 250));
    // Both kinds of line break go, and the whole insert makes a single change event.
    TextInput::getInstance()->insertText("a\nb\r\n");
    EXPECT_EQ(box->getText(), "ab");
    TextInput::getInstance()->submit();
    EXPECT_FALSE(box->isEditing());
    // Editing has ended by the time the return callback runs.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "changed:ab", "end", "return"}));

    // No input mode is set on this one, and by default breaks are kept.
    EditBox* multi = EditBox::create(Size(200, 40), nullptr);
    multi->beginEditing();
    multi->insertText("a\nb");
    EXPECT_EQ(multi->getText(), "a\nb");
    multi->endEditing();
}

TEST_F(EditBoxTest, FocusMovesBetweenFieldsAndLeavesWithTheField) {
    EditBox* first = showBox();
    EditBox* second = EditBox::create(Size(100, 40), nullptr);
    second->setPosition(400, 400);
    scene->addChild(second);
    tap(Point(400, 250));
    tap(Point(400, 400));
    EXPECT_FALSE(first->isEditing());
    EXPECT_TRUE(second->isEditing());
    EXPECT_EQ(TextInput::getInstance()->getFocus(), second);
    // The second field has no delegate, so the list holds the first field's calls alone.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "end"}));

    // Leaving the scene gives up the focus, and it does not go back to the first field, whose text
    // stays empty.
    second->removeFromParent();
    EXPECT_FALSE(TextInput::getInstance()->wantsText());
    TextInput::getInstance()->insertText("x");  // must not reach the removed field
    EXPECT_EQ(first->getText(), "");
}

TEST_F(EditBoxTest, HiddenFieldIgnoresTaps) {
    EditBox* box = showBox();
    box->setVisible(false);
    tap(Point(400, 250));
    EXPECT_FALSE(box->isEditing());
    NodeDescription d;
    box->setText("Kit");
    box->describe(d);
    EXPECT_EQ(d.kind, "EditBox");
    // std::get throws if the value has another type, so these lines check the stored types as well
    // as the contents.
    EXPECT_EQ(std::get<std::string>(d.extra["text"]), "Kit");
    EXPECT_EQ(std::get<bool>(d.extra["editing"]), false);
}

}  // namespace
}  // namespace tern
