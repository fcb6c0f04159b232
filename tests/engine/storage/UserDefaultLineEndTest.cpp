// Carriage returns in stored texts: an XML reader turns raw ones into line feeds, so a value holding
// one must be written so that it comes back as it was (a fuzz input found this).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "tests/support/TempDir.h"

namespace {

using tern::UserDefault;

// The store is one shared instance, so tests stay apart by giving each its own temporary folder
// and dropping the instance before and after.
class UserDefaultLineEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        tern::FileUtils::getInstance()->setWritablePath(dir_.path());
        // Dropped after the path is set, so that the next getInstance loads from this test's
        // folder.
        UserDefault::destroyInstance(false);
    }
    void TearDown() override { UserDefault::destroyInstance(false); }

    // Pointers taken before this call are stale; callers go on with the returned one.
    UserDefault* reopen() {
        UserDefault::destroyInstance(false);
        return UserDefault::getInstance();
    }

    testsupport::TempDir dir_;
};

TEST_F(UserDefaultLineEndTest, TextsWithCarriageReturnsSurviveFlushAndReload) {
    // Written raw, "\r\r\n\n" would come back as three line feeds. "&#13;" is plain text here:
    // unless its ampersand is escaped, it would come back as a carriage return.
    const std::string texts[] = {"\r", "nick\r", "two\r\nlines", "\r\r\n\n", "mixed\n\r\tend", "&#13;"};
    UserDefault* store = UserDefault::getInstance();
    for (size_t i = 0; i < std::size(texts); ++i)
        store->setStringForKey(("text" + std::to_string(i)).c_str(), texts[i]);
    ASSERT_TRUE(store->flush());
    store = reopen();
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(store->getStringForKey(("text" + std::to_string(i)).c_str()), texts[i]) << i;
}

TEST_F(UserDefaultLineEndTest, FileWithAnEscapedCarriageReturnKeepsItWhenRewritten) {
    std::ifstream in(
        std::string(RUNNER_TEST_FIXTURES) + "/fuzz/Settings/crash-carriage-return-in-a-value.xml",
        std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.empty());
    // Written before the first getInstance of the test, which is what loads it.
    std::ofstream(dir_.file("UserDefault.xml"), std::ios::binary) << file;

    UserDefault* store = UserDefault::getInstance();
    const std::string score = store->getStringForKey("highestScore");
    ASSERT_NE(score.find('\r'), std::string::npos)
        << "the fixture no longer holds an escaped carriage return";
    // An unrelated change, so that flush has a reason to write the file anew.
    store->setBoolForKey("changed", true);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(reopen()->getStringForKey("highestScore"), score);
}

}  // namespace
