// The asset check on a small fixture tree: what it finds in source text, and how it reports names the
// pack lacks (with the source file and line) so that the build fails.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"
#include "tools/assetcheck/AssetCheck.h"

namespace {

using assetcheck::AssetCheck;
using assetcheck::CheckRules;
using assetcheck::Reference;
using assetcheck::RefKind;

// Exercises the checker step by step and then as a chain: scanning turns source text into
// references, indexing turns a pack folder into sets of names, and the report compares the two,
// writes to stderr and returns how many names are missing. The report tests capture stderr around
// that last step and compare both the count and the text. The fixture path ends with a slash
// because folder names are appended to it directly, and its root is a macro the build has to
// define as a string literal.
const std::string kFixture = std::string(RUNNER_TEST_FIXTURES) + "/tools/checker/";

// A snippet yields one reference or none. When found is false, kind and name are fillers that are
// not compared.
struct ScanCase {
    const char* source;
    bool found;
    RefKind kind;
    const char* name;
};

TEST(AssetCheckScan, FindsNamesPassedToTheKnownCallsAndIgnoresTheRest) {
    // Raw strings keep the quotes as they would stand in real source. A text key holding a %d
    // pattern stays a TextKey, while a key with something added by + becomes a TextKeyPrefix,
    // since its end is unknown until run time. File names built with + yield nothing at all.
    const ScanCase cases[] = {
        {R"(sprite("btn_ok.png");)", true, RefKind::File, "btn_ok.png"},
        {R"(load("maps/bg%d.plist", t);)", true, RefKind::File, "maps/bg%d.plist"},
        {R"(tex("armature/tq.pvr.ccz");)", true, RefKind::File, "armature/tq.pvr.ccz"},
        {R"(playEffect("jump.mp3");)", true, RefKind::File, "jump.mp3"},
        {R"(label("fonts/number.fnt");)", true, RefKind::File, "fonts/number.fnt"},
        {R"(Armature::create("boss");)", true, RefKind::Armature, "boss"},
        {R"(ZoArmature::create ( "props" );)", true, RefKind::Armature, "props"},
        {R"(arm->getAnimation()->play("attack-1");)", true, RefKind::Movement, "attack-1"},
        {R"(a->playByName("walk", -1);)", true, RefKind::Movement, "walk"},
        {R"(ResMgr::getInstance()->getString("lbl_loading");)", true, RefKind::TextKey, "lbl_loading"},
        {R"(getString(format("role_name_%d", id));)", true, RefKind::TextKey, "role_name_%d"},
        {R"(getString("lbl_tip_" + std::to_string(n));)", true, RefKind::TextKeyPrefix, "lbl_tip_"},
        {R"(getString(std::string("reward_title_") + d);)", true, RefKind::TextKeyPrefix, "reward_title_"},
        // Not names: comments, fragments joined to other text, bare suffixes, other literals.
        {R"(// sprite("old.png");)", false, RefKind::File, ""},
        {R"(/* "old.png" */ x();)", false, RefKind::File, ""},
        {R"(path = "armature/" + name + ".plist";)", false, RefKind::File, ""},
        {R"(file = stem + "2.mp3";)", false, RefKind::File, ""},
        {R"(name = s + (role == 2 ? "2.mp3" : ".mp3");)", false, RefKind::File, ""},
        {R"(url("http://127.0.0.1:7004/x");)", false, RefKind::File, ""},
        {R"(log("loaded");)", false, RefKind::File, ""},
        {R"(playEffect(name);)", false, RefKind::File, ""},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<Reference> refs = AssetCheck::scan(c.source, "x.cpp");
        // Leaves the test when the count is wrong, so refs[0] below is not read from an empty
        // list. Cases after the failing one do not run then.
        ASSERT_EQ(refs.size(), c.found ? 1u : 0u);
        if (!c.found) continue;
        EXPECT_EQ(refs[0].kind, c.kind);
        EXPECT_EQ(refs[0].name, c.name);
    }
}

TEST(AssetCheckScan, ReportsTheLineOfEachName) {
    std::vector<Reference> refs =
        AssetCheck::scan("// \"a.png\"\nx(\"b.png\");\n\n  y(\"c.png\"); z(\"d.png\");\n", "f.cpp");
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0].line, 2);
    EXPECT_EQ(refs[1].line, 4);
    EXPECT_EQ(refs[2].line, 4);
    EXPECT_EQ(refs[2].file, "f.cpp");
}

TEST(AssetCheckPack, IndexesFramesFilesMovementsAndTextKeys) {
    assetcheck::PackIndex pack = AssetCheck::indexPack(kFixture + "pack");
    EXPECT_TRUE(pack.frames.count("btn_ok.png"));
    EXPECT_TRUE(pack.files.count("sounds/jump.mp3"));
    EXPECT_TRUE(pack.movements.count("attack-1"));
    EXPECT_TRUE(pack.textKeys.count("lbl_tip_2"));
    // An index that took in names without telling them apart could pass the checks above; this one
    // needs a name to be left out.
    EXPECT_FALSE(pack.textKeys.count("frames"));
}

TEST(AssetCheckPack, PresenceOfConcreteAndPatternNames) {
    assetcheck::PackIndex pack = AssetCheck::indexPack(kFixture + "pack");
    struct Case {
        RefKind kind;
        const char* name;
        bool present;
    };
    // A sound is found both by its bare name and with its folder. A pattern counts as present
    // without every value existing: part%d-%d-%d.png passes here, though the same pack lacks
    // part1-1-3.png once a range demands it in the rules test below.
    const Case cases[] = {
        {RefKind::File, "btn_ok.png", true},      {RefKind::File, "btn_no.png", false},
        {RefKind::File, "ui/test.pvr.ccz", true}, {RefKind::File, "jump.mp3", true},
        {RefKind::File, "sounds/jump.mp3", true}, {RefKind::File, "part%d-%d-%d.png", true},
        {RefKind::File, "nothing_%d.png", false}, {RefKind::Armature, "hero", true},
        {RefKind::Armature, "villain", false},    {RefKind::Movement, "walk", true},
        {RefKind::Movement, "fly", false},        {RefKind::TextKey, "lbl_tip_%d", true},
        {RefKind::TextKey, "lbl_gone", false},    {RefKind::TextKeyPrefix, "lbl_tip_", true},
        {RefKind::TextKeyPrefix, "role_", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AssetCheck::present(c.kind, c.name, pack), c.present) << c.name;
}

TEST(AssetCheckReport, AFakeSourceNamingAMissingFrameFailsWithItsFileAndLine) {
    // The list limits the scan to those subfolders, and reported paths are relative to the src
    // folder, hence "ui/Missing.cpp".
    std::vector<Reference> refs = AssetCheck::scanTree(kFixture + "src", {"ui"});
    ::testing::internal::CaptureStderr();
    int missing = AssetCheck::report(refs, AssetCheck::indexPack(kFixture + "pack"), CheckRules());
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(missing, 1);
    EXPECT_NE(out.find("ui/Missing.cpp:4: error: file or frame \"btn_missing.png\""), std::string::npos)
        << out;
    // A name the pack holds must not appear in the output, so the report lists problems and not
    // everything it looked at.
    EXPECT_EQ(out.find("btn_ok.png"), std::string::npos) << out;
}

TEST(AssetCheckReport, SourceWhoseNamesAreAllInThePackPasses) {
    std::vector<Reference> refs = AssetCheck::scanTree(kFixture + "src", {"game"});
    // Without this count a scan that found nothing would pass too, as no references means nothing
    // missing. It has to follow any change to the names in the fixture's game folder.
    EXPECT_EQ(refs.size(), 9u);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(AssetCheck::report(refs, AssetCheck::indexPack(kFixture + "pack"), CheckRules()), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(AssetCheckRules, DeclaredRangesRequireEveryValueAndOptionalNamesOnlyNote) {
    testsupport::TempDir dir;
    // The stream is a temporary, destroyed at the end of this statement, so the rules are flushed
    // and closed before readRules opens the file.
    std::ofstream(dir.file("rules"))
        << "# comment\nrange part%d-%d-%d.png 1..1 1..1 1..3\noptional lbl_gone\n";
    CheckRules rules = AssetCheck::readRules(dir.file("rules"));
    // The three ranges belong to the three %d in order, giving 1 x 1 x 3 = 3 names, with the last
    // number changing from one to the next.
    std::vector<std::string> names = AssetCheck::expand("part%d-%d-%d.png", rules);
    EXPECT_EQ(names, (std::vector<std::string>{"part1-1-1.png", "part1-1-2.png", "part1-1-3.png"}));

    // Made by hand with known files and lines, so the positions in the output can be checked
    // without source files.
    std::vector<Reference> refs = {{RefKind::File, "part%d-%d-%d.png", "a.cpp", 3},
                                   {RefKind::TextKey, "lbl_gone", "b.cpp", 7}};
    ::testing::internal::CaptureStderr();
    int missing = AssetCheck::report(refs, AssetCheck::indexPack(kFixture + "pack"), rules);
    std::string out = ::testing::internal::GetCapturedStderr();
    // Of the three expanded names one is missing and counted. The optional text key is missing as
    // well but gives a note, which leaves the count at 1.
    EXPECT_EQ(missing, 1);
    EXPECT_NE(out.find("a.cpp:3: error: file or frame \"part1-1-3.png\""), std::string::npos) << out;
    EXPECT_NE(out.find("b.cpp:7: note: text key \"lbl_gone\""), std::string::npos) << out;
}

}  // namespace
