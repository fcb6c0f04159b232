/*
 * Checks the text table: lookups by key, line breaks, and what callers get when a key or the whole
 * table is absent. The resource manager loads its table once and keeps it until purged, so the
 * fixture purges whenever it changes the asset root and again after each test.
 */
#include <gtest/gtest.h>

#include "data/ParamManager.h"
#include "data/ResMgr.h"
#include "engine/files/FileUtils.h"

namespace {

class ResMgrTest : public ::testing::Test {
protected:
    void SetUp() override { useAssets(RUNNER_TEST_FIXTURES "/data"); }
    void TearDown() override { ResMgr::purgeResMgr(); }
    static void useAssets(const std::string& root) {
        tern::FileUtils::getInstance()->setAssetRoot(root);
        // The purge makes the next getInstance() load from the new root; without it the old table
        // would go on answering.
        ResMgr::purgeResMgr();
    }
};

TEST_F(ResMgrTest, LooksUpTextsAndBreaksLines) {
    struct Case {
        const char* key;
        const char* text;
    };
    // An unknown key gives the same empty string as a key whose text is empty, so callers cannot
    // tell them apart.
    const Case cases[] = {
        {"lbl_loading", "Loading..."}, {"two_lines", "first\nsecond"},
        {"three_lines", "a\nb\nc"},    {"empty", ""},
        {"missing_key", ""},           {"not_text", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ResMgr::getInstance()->getString(c.key), c.text) << c.key;
}

TEST_F(ResMgrTest, HeroTextsComeFromTheTable) {
    EXPECT_EQ(ParamManager::getRoleName(1), "Kel");
    EXPECT_EQ(ParamManager::getRoleSkillDesc(2), "Lasts N s");
    EXPECT_EQ(ParamManager::getRoleName(0), "");
}

TEST_F(ResMgrTest, MissingTableGivesEmptyTexts) {
    useAssets(RUNNER_TEST_FIXTURES "/data/no-such-folder");
    EXPECT_EQ(ResMgr::getInstance()->getString("lbl_loading"), "");
    // The string manager exists even when its table could not be found; it simply holds no
    // entries.
    ASSERT_NE(ResMgr::getInstance()->getStrMgr(), nullptr);
    EXPECT_EQ(ResMgr::getInstance()->getStrMgr()->count(), 0u);
}

TEST_F(ResMgrTest, PurgeReloadsTheTable) {
    useAssets(RUNNER_TEST_FIXTURES "/data/no-such-folder");
    EXPECT_EQ(ResMgr::getInstance()->getString("lbl_loading"), "");
    // The root is set directly here because useAssets() would also purge, and the next check needs
    // the old table still loaded.
    tern::FileUtils::getInstance()->setAssetRoot(RUNNER_TEST_FIXTURES "/data");
    // Still the table loaded first, until purged.
    EXPECT_EQ(ResMgr::getInstance()->getString("lbl_loading"), "");
    ResMgr::purgeResMgr();
    EXPECT_EQ(ResMgr::getInstance()->getString("lbl_loading"), "Loading...");
}

}  // namespace
