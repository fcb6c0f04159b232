/*
 * Feeds skeleton text straight to the parser, with no scene or sprite sheet, and checks the data
 * it builds. The first tests read the "tester" fixture, whose numbers the other armature tests
 * build on; the later ones feed in broken text, which must give a null result as a whole and never
 * a partly filled skeleton. The easing curves used between key frames are checked at the end.
 */
#include <gtest/gtest.h>

#include "engine/armature/SkeletonParser.h"
#include "tests/engine/armature/ArmatureTestSupport.h"

namespace tern::testing {
namespace {

// The second argument is only a name for log lines; the text has already been read.
std::shared_ptr<const ArmatureData> parseFixture() {
    return SkeletonParser::parse(readFixture("tester.xml"), "tester.xml");
}

TEST(SkeletonParser, ReadsBonesWithParentsRestPosesAndDisplays) {
    auto data = parseFixture();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name, "tester");
    ASSERT_EQ(data->bones.size(), 3u);

    // Bones refer to each other by index, and findBone() returns a signed one, hence the casts.
    // They rely on the name being in the fixture.
    const BoneData& head = data->bones[static_cast<size_t>(data->findBone("head"))];
    EXPECT_EQ(head.parent, data->findBone("body"));
    EXPECT_EQ(head.z, 2);
    // Relative to the parent: with the body at 5, the head stands at 15 in the armature.
    EXPECT_FLOAT_EQ(head.rest.y, 10);
    EXPECT_FLOAT_EQ(head.rest.scaleX, 1);
    ASSERT_EQ(head.displays.size(), 2u);
    EXPECT_EQ(head.displays[1].frameName, "tester-head-hit.png");
    EXPECT_EQ(head.displays[1].offset, Point(2, -1));
    EXPECT_EQ(head.restDisplay, 0);

    const BoneData& glow = data->bones[static_cast<size_t>(data->findBone("glow"))];
    // -1 means no display at rest. The bone still has a display in its list, which a movement can
    // switch on.
    EXPECT_EQ(glow.restDisplay, -1);
    EXPECT_TRUE(glow.displays[0].additive);
    EXPECT_FALSE(head.displays[0].additive);
    // -1 marks a bone without a parent.
    EXPECT_EQ(data->bones[static_cast<size_t>(data->findBone("body"))].parent, -1);
}

TEST(SkeletonParser, OrdersBonesSoThatParentsArePosedFirst) {
    auto data = parseFixture();
    ASSERT_NE(data, nullptr);
    // Equal sizes first, so that a bone left out of the order cannot pass unnoticed in the loop
    // below.
    ASSERT_EQ(data->updateOrder.size(), data->bones.size());
    // Marks the bones already visited. A child's world pose is built on its parent's, so a parent
    // visited later would leave the child following last frame's pose.
    std::vector<bool> posed(data->bones.size(), false);
    for (int index : data->updateOrder) {
        int parent = data->bones[static_cast<size_t>(index)].parent;
        if (parent >= 0) {
            EXPECT_TRUE(posed[static_cast<size_t>(parent)]) << data->bones[static_cast<size_t>(index)].name;
        }
        posed[static_cast<size_t>(index)] = true;
    }
}

TEST(SkeletonParser, ReadsMovementsWithTheirDefaultsKeysAndSortedEvents) {
    auto data = parseFixture();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->movements.size(), 6u);
    EXPECT_EQ(data->movements[0].name, "walk");

    const MovementData& walk = data->movements[0];
    EXPECT_EQ(walk.duration, 30);
    EXPECT_TRUE(walk.loop);
    // Equal to the duration, so at speed 1 walk advances one frame a step.
    EXPECT_EQ(walk.durationTween, 30);
    // 0 means no blending: the first frame is shown at once.
    EXPECT_EQ(walk.durationTo, 0);
    EXPECT_EQ(walk.easing, TweenEasing::Linear);

    const MovementData& attack = data->movements[static_cast<size_t>(data->findMovement("attack"))];
    EXPECT_FALSE(attack.loop);
    ASSERT_EQ(attack.events.size(), 2u);
    // Events are kept in frame order, so playback can report them in the order the head passes
    // them.
    EXPECT_EQ(attack.events[0].name, "atk-start");
    EXPECT_EQ(attack.events[0].frame, 5);
    EXPECT_EQ(attack.events[1].name, "atk-end");
    EXPECT_EQ(attack.events[1].bone, data->findBone("glow"));
    // Only one bone has keys here; the others have no track in this movement.
    ASSERT_EQ(attack.tracks.size(), 1u);
    const std::vector<KeyFrame>& keys = attack.tracks[0].keys;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_FLOAT_EQ(keys[1].delta.rotation, 90);
    EXPECT_FLOAT_EQ(keys[2].alpha, 0);
    // A key without a display keeps the one before it.
    EXPECT_EQ(keys[1].display, 0);

    const MovementData& blink = data->movements[static_cast<size_t>(data->findMovement("blink"))];
    EXPECT_EQ(blink.duration, 1);        // no duration and nothing after frame 0: one frame
    EXPECT_EQ(blink.events[0].bone, 0);  // no bone named: the first bone

    EXPECT_EQ(data->movements[static_cast<size_t>(data->findMovement("rise"))].easing, TweenEasing::QuadIn);
    EXPECT_EQ(data->movements[static_cast<size_t>(data->findMovement("lean"))].durationTo, 4);
}

TEST(SkeletonParser, SkipsTracksOfUnknownBonesWithAWarning) {
    WarningCapture warnings;
    auto data = parseFixture();
    ASSERT_NE(data, nullptr);
    // A track for a bone that does not exist is dropped with a warning and the rest is kept,
    // unlike the mistakes in kBroken, which reject the whole text.
    const MovementData& hide = data->movements[static_cast<size_t>(data->findMovement("hide"))];
    ASSERT_EQ(hide.tracks.size(), 1u);
    EXPECT_EQ(hide.tracks[0].bone, data->findBone("head"));
    // Exactly one for the whole fixture, so any other complaint about it would fail here too.
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("nobody"), std::string::npos);
}

// `what` names the mistake in failure messages; the parser sees only `xml`.
struct BrokenCase {
    const char* what;
    const char* xml;
};

// Keep to one mistake an entry, or a text may be rejected for a reason other than its label.
// Limits worth knowing: a display index of 0 is out of range when the bone lists no displays, key
// frames must strictly increase, so 2 after 2 fails just as 2 after 4 does, and a key at 6 lies
// outside a duration of 5. Numbers must be read to their end, so "1.5px" is refused, as is "2.5"
// for an integer.
const BrokenCase kBroken[] = {
    {"empty text", ""},
    {"not XML", "bones: 3"},
    {"unclosed element", "<armature name=\"a\"><bone name=\"b\">"},
    {"wrong root", "<skeleton name=\"a\"><bone name=\"b\"/></skeleton>"},
    {"armature without name", "<armature><bone name=\"b\"/></armature>"},
    {"no bones", "<armature name=\"a\"/>"},
    {"bone without name", "<armature name=\"a\"><bone x=\"1\"/></armature>"},
    {"duplicate bone", "<armature name=\"a\"><bone name=\"b\"/><bone name=\"b\"/></armature>"},
    {"unknown parent", "<armature name=\"a\"><bone name=\"b\" parent=\"c\"/></armature>"},
    {"parent cycle",
     "<armature name=\"a\"><bone name=\"b\" parent=\"c\"/><bone name=\"c\" parent=\"b\"/></armature>"},
    {"own parent", "<armature name=\"a\"><bone name=\"b\" parent=\"b\"/></armature>"},
    {"malformed number", "<armature name=\"a\"><bone name=\"b\" x=\"1.5px\"/></armature>"},
    {"number not finite", "<armature name=\"a\"><bone name=\"b\" rotation=\"nan\"/></armature>"},
    {"malformed integer", "<armature name=\"a\"><bone name=\"b\" z=\"2.5\"/></armature>"},
    {"display without frame", "<armature name=\"a\"><bone name=\"b\"><display/></bone></armature>"},
    {"rest display out of range", "<armature name=\"a\"><bone name=\"b\" display=\"0\"/></armature>"},
    {"unknown blend",
     "<armature name=\"a\"><bone name=\"b\"><display frame=\"f\" blend=\"mul\"/></bone></armature>"},
    {"movement without name", "<armature name=\"a\"><bone name=\"b\"/><movement duration=\"3\"/></armature>"},
    {"duplicate movement",
     "<armature name=\"a\"><bone name=\"b\"/><movement name=\"m\"/><movement name=\"m\"/></armature>"},
    {"zero duration",
     "<armature name=\"a\"><bone name=\"b\"/><movement name=\"m\" duration=\"0\"/></armature>"},
    {"zero durationTween",
     "<armature name=\"a\"><bone name=\"b\"/><movement name=\"m\" durationTween=\"0\"/></armature>"},
    {"negative durationTo",
     "<armature name=\"a\"><bone name=\"b\"/><movement name=\"m\" durationTo=\"-2\"/></armature>"},
    {"unknown easing",
     "<armature name=\"a\"><bone name=\"b\"/><movement name=\"m\" tweenEasing=\"bounce\"/></armature>"},
    {"key without frame",
     "<armature name=\"a\"><bone name=\"b\"/><movement name=\"m\"><track "
     "bone=\"b\"><key/></track></movement></armature>"},
    {"keys out of order",
     "<armature name=\"a\"><bone name=\"b\"/><movement name=\"m\"><track bone=\"b\"><key frame=\"4\"/>"
     "<key frame=\"2\"/></track></movement></armature>"},
    {"repeated key frame",
     "<armature name=\"a\"><bone name=\"b\"/><movement name=\"m\"><track bone=\"b\"><key frame=\"2\"/>"
     "<key frame=\"2\"/></track></movement></armature>"},
    {"key after the end",
     "<armature name=\"a\"><bone name=\"b\"/><movement name=\"m\" duration=\"5\"><track bone=\"b\">"
     "<key frame=\"6\"/></track></movement></armature>"},
    {"key display out of range",
     "<armature name=\"a\"><bone name=\"b\"/><movement name=\"m\"><track bone=\"b\"><key frame=\"0\" "
     "display=\"0\"/>"
     "</track></movement></armature>"},
    {"alpha above 255",
     "<armature name=\"a\"><bone name=\"b\"/><movement name=\"m\"><track bone=\"b\"><key frame=\"0\" "
     "alpha=\"300\"/>"
     "</track></movement></armature>"},
    {"event before frame 0",
     "<armature name=\"a\"><bone name=\"b\"/><movement name=\"m\"><event frame=\"-1\" name=\"e\"/></movement>"
     "</armature>"},
    {"event after the end",
     "<armature name=\"a\"><bone name=\"b\"/><movement name=\"m\" duration=\"3\"><event frame=\"9\" "
     "name=\"e\"/>"
     "</movement></armature>"},
    {"event without name",
     "<armature name=\"a\"><bone name=\"b\"/><movement name=\"m\"><event "
     "frame=\"1\"/></movement></armature>"},
};

TEST(SkeletonParser, RejectsBrokenFilesWholeWithOneLogLine) {
    for (const BrokenCase& broken : kBroken) {
        // A new capture each time round, so every text is held to its own single line.
        WarningCapture warnings;
        EXPECT_EQ(SkeletonParser::parse(broken.xml, "broken.xml"), nullptr) << broken.what;
        // Stops the test here if nothing was logged, because the next check reads lines[0].
        ASSERT_EQ(warnings.lines.size(), 1u) << broken.what;
        EXPECT_NE(warnings.lines[0].find("broken.xml"), std::string::npos) << broken.what;
    }
}

TEST(SkeletonParser, RejectsTheFixtureCutShortAnywhere) {
    const std::string text = readFixture("tester.xml");
    ASSERT_FALSE(text.empty());
    WarningCapture warnings;
    // Any cut before the closing tag leaves an unclosed root.
    const size_t closing = text.rfind("</armature>");
    // Tries lengths 0, 37, 74 and so on, so cuts fall inside tags, names and values as well as
    // between elements. Length 0 is the empty text.
    for (size_t length = 0; length < closing; length += 37)
        EXPECT_EQ(SkeletonParser::parse(text.substr(0, length), "cut.xml"), nullptr) << length;
}

TEST(TweenEasing, EveryCurveRunsFromZeroToOneAndNamesRoundTrip) {
    const char* names[] = {"linear", "quadIn", "quadOut", "quadInOut", "sineIn", "sineOut", "sineInOut"};
    for (const char* name : names) {
        // Left unset until easingFromName() succeeds, which is why the next line has to be an
        // ASSERT: the curve must not be read after a failed lookup.
        TweenEasing easing;
        ASSERT_TRUE(easingFromName(name, easing)) << name;
        // Both ends must be met within a tiny tolerance, otherwise a bone would jump as it arrives
        // at a key frame.
        EXPECT_NEAR(applyEasing(easing, 0), 0, 1e-6) << name;
        EXPECT_NEAR(applyEasing(easing, 1), 1, 1e-6) << name;
    }
    TweenEasing easing;
    // An unknown name is reported through the return value.
    EXPECT_FALSE(easingFromName("elastic", easing));
    EXPECT_FLOAT_EQ(applyEasing(TweenEasing::QuadIn, 0.5f), 0.25f);
    // QuadOut is QuadIn mirrored: 1 - 0.5 * 0.5 = 0.75, fast at first where QuadIn is slow.
    EXPECT_FLOAT_EQ(applyEasing(TweenEasing::QuadOut, 0.5f), 0.75f);
}

}  // namespace
}  // namespace tern::testing
