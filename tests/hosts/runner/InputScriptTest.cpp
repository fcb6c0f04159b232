/*
 * Checks the text scripts that feed input to the runner at given frames. parse() turns lines into
 * events, which are read back whole through events() or frame by frame through eventsAt(), and
 * format() goes the other way, from an event to its line. The tests cover a script with its lines
 * out of order, a round trip from events to text and back, and lines that must be refused. A
 * refused script returns false, explains itself in `error` and leaves no events behind.
 */
#include "hosts/runner/InputScript.h"

#include <gtest/gtest.h>

namespace {

TEST(InputScript, ParsesEveryVerbAndKeepsFrameOrder) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        script.parse("# a comment\n"
                     "30 up 10 20\n"
                     "\n"
                     "10 touch 400 240\n"
                     "10 back\n"
                     "20 down 1.5 2.5\n"
                     "25 move 3 4\n"
                     "40 dump out.json\n"
                     "41 screenshot shot.png\n"
                     "42 check frames/hub\n"
                     "43 wait 250\n",
                     error))
        << error;
    // Eleven lines give nine events, since the comment and the blank line produce none.
    ASSERT_EQ(script.events().size(), 9u);
    auto at10 = script.eventsAt(10);
    // Events of the same frame keep the order in which they were written: the touch, then the back
    // key.
    ASSERT_EQ(at10.size(), 2u);
    EXPECT_EQ(at10[0].kind, ScriptEvent::Kind::Touch);
    EXPECT_FLOAT_EQ(at10[0].x, 400);
    EXPECT_EQ(at10[1].kind, ScriptEvent::Kind::Back);
    EXPECT_FLOAT_EQ(script.eventsAt(20)[0].y, 2.5f);
    EXPECT_EQ(script.eventsAt(30)[0].line, 2);
    EXPECT_EQ(script.eventsAt(40)[0].file, "out.json");
    EXPECT_EQ(script.eventsAt(41)[0].kind, ScriptEvent::Kind::Screenshot);
    EXPECT_EQ(script.eventsAt(42)[0].kind, ScriptEvent::Kind::Check);
    EXPECT_EQ(script.eventsAt(42)[0].file, "frames/hub");
    EXPECT_EQ(script.eventsAt(43)[0].kind, ScriptEvent::Kind::Wait);
    EXPECT_EQ(script.eventsAt(43)[0].milliseconds, 250);
    EXPECT_TRUE(script.eventsAt(11).empty());
    EXPECT_EQ(script.lastFrame(), 43);
}

// A session the monkey recorded replays through the script: a second finger, the menu key, typed text
// of any bytes (as hex) and Return, each line with its comment of what the touch hit.
TEST(InputScript, TheMonkeysEventsRoundTripThroughScriptLines) {
    std::vector<ScriptEvent> sent(5);
    sent[0].kind = ScriptEvent::Kind::Down;
    sent[0].x = 12.5f;
    sent[0].y = 40;
    sent[0].finger = 1;
    sent[1].kind = ScriptEvent::Kind::Menu;
    sent[2].kind = ScriptEvent::Kind::Text;
    // The space and the '#' would split the line or begin a comment if they were written raw; as
    // hex they cannot, and the multibyte characters survive byte for byte.
    sent[2].text = "a #b \xe4\xb8\xad\xf0\x9f\x8c\x80";
    sent[3].kind = ScriptEvent::Kind::Return;
    sent[4].kind = ScriptEvent::Kind::Up;
    sent[4].x = 800;
    // A coordinate may be negative, unlike a frame number.
    sent[4].y = -3;
    std::string text;
    for (size_t i = 0; i < sent.size(); ++i) {
        // Rising frames keep the parsed events in the order sent, so the loop below can compare
        // them by index.
        sent[i].frame = static_cast<long>(i);
        text += InputScript::format(sent[i]) + "  # a comment\n";
    }
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, error)) << error << "\n" << text;
    ASSERT_EQ(script.events().size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        const ScriptEvent& got = script.events()[i];
        EXPECT_EQ(got.kind, sent[i].kind) << i;
        EXPECT_FLOAT_EQ(got.x, sent[i].x) << i;
        EXPECT_FLOAT_EQ(got.y, sent[i].y) << i;
        EXPECT_EQ(got.finger, sent[i].finger) << i;
        EXPECT_EQ(got.text, sent[i].text) << i;
    }
    // Each byte takes two hex digits, so the three in "abc" cannot be decoded.
    EXPECT_FALSE(script.parse("1 text abc\n", error)) << "an odd number of hex digits";
    EXPECT_FALSE(script.parse("1 down 1 2 finger 12\n", error)) << "fingers are 0 to 9";
}

TEST(InputScript, BadLinesAreNamedByNumber) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"5 touch 1\n", "line 1: needs X and Y"},
        {"1 back\nx touch 1 2\n", "line 2: the frame must be"},
        {"-3 back\n", "line 1: the frame must be"},
        {"1 jump 2 3\n", "line 1: unknown or missing event"},
        {"1\n", "line 1: unknown or missing event"},
        {"1 dump\n", "line 1: needs a file name"},
        {"1 back now\n", "line 1: unexpected 'now'"},
        {"\n\n2 touch 1 2 3\n", "line 3: unexpected '3'"},
        {"1 check\n", "line 1: needs a file name"},
        {"1 wait\n", "line 1: needs the milliseconds"},
        {"1 wait -5\n", "line 1: needs the milliseconds"},
        {"1 wait 60001\n", "line 1: needs the milliseconds"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, error)) << c.text;
        // Only a part of the message is looked for, so its remaining words may change without
        // breaking the test.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
        EXPECT_TRUE(script.events().empty());
    }
}

}  // namespace
