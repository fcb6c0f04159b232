/*
 * These tests drive the UserDefault key-value store against a real UserDefault.xml in a temporary
 * folder. Most follow one path: put bytes or values in place, flush where needed, drop the
 * singleton, load it again and compare what comes back from disk. The singleton is shared by the
 * whole process, so the fixture redirects the writable path first and then drops any loaded
 * instance, in that order. One test forks a child that flushes until it is killed, and the parent
 * then inspects the file it left. Copies named "UserDefault.xml.broken-…" show whether a load
 * judged the file damaged.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "tests/support/KillTrials.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using tern::UserDefault;
namespace fs = std::filesystem;

// Binary mode keeps carriage returns and zero bytes as they are on disk. A file that cannot be
// opened reads as an empty string, which is why tests using fixtures first assert that the text is
// not empty.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The unnamed stream is closed at the end of the statement, so the bytes are in place before a
// later reopen() loads them. An existing file is replaced, not appended to.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Directory order is unspecified, so callers may count the result or search it by content, but
// must not rely on the position of a copy.
std::vector<std::string> brokenCopies(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // rfind with start position 0 can only match at the very beginning, which makes this a
        // prefix test.
        if (name.rfind("UserDefault.xml.broken-", 0) == 0) found.push_back(entry.path().string());
    }
    return found;
}

class UserDefaultTest : public ::testing::Test {
protected:
    // The path must be set before a test first calls getInstance(), or the store would load from
    // another folder. A failed assertion here makes gtest skip the test body, so nothing runs with
    // an empty path.
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        tern::FileUtils::getInstance()->setWritablePath(dir_.path());
        UserDefault::destroyInstance(false);
    }
    void TearDown() override { UserDefault::destroyInstance(false); }

    // Drops the loaded store and reads the file again, as the next launch would.
    UserDefault* reopen() {
        UserDefault::destroyInstance(false);
        return UserDefault::getInstance();
    }
    std::string filePath() const { return dir_.file("UserDefault.xml"); }

    // gtest builds a new fixture object for each test, so tests do not share a folder object. As a
    // member, it outlives TearDown(), which drops the store first.
    testsupport::TempDir dir_;
};

TEST_F(UserDefaultTest, EveryTypeSurvivesFlushAndReload) {
    const std::vector<std::string> texts = {
        "", "plain", "  padded  ", "a < b && c > d", "\"q\"'", "line\nbreak\ttab", "名前", "</entry><x>"};
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey("yes", true);
    store->setBoolForKey("no", false);
    store->setIntegerForKey("max", INT_MAX);
    store->setIntegerForKey("min", INT_MIN);
    store->setFloatForKey("float", 0.1f);
    store->setDoubleForKey("double", 1.0 / 3.0);
    store->setDoubleForKey("tiny", -4.9e-300);
    for (size_t i = 0; i < texts.size(); ++i)
        store->setStringForKey(("text" + std::to_string(i)).c_str(), texts[i]);
    ASSERT_TRUE(store->flush());

    store = reopen();
    // Both defaults are the opposite of the stored value, so a lost key cannot pass for a correct
    // read.
    EXPECT_TRUE(store->getBoolForKey("yes", false));
    EXPECT_FALSE(store->getBoolForKey("no", true));
    EXPECT_EQ(store->getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(store->getIntegerForKey("min"), INT_MIN);
    // The comparisons are exact on purpose. Text with too few digits fails: one third written as
    // 0.333333 would not read back as the same double.
    EXPECT_EQ(store->getFloatForKey("float"), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("double"), 1.0 / 3.0);
    EXPECT_EQ(store->getDoubleForKey("tiny"), -4.9e-300);
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string key = "text" + std::to_string(i);
        // The first text is empty, so presence is checked on its own as well: an entry holding
        // nothing must still count as stored and must not give way to the default.
        EXPECT_TRUE(store->hasKey(key.c_str())) << key;
        EXPECT_EQ(store->getStringForKey(key.c_str(), "default"), texts[i]) << key;
    }
}

TEST_F(UserDefaultTest, MissingOrMalformedValuesGiveTheDefault) {
    // Texts that a hand-edited or older file might hold; none is a valid bool, int, float or double.
    const std::vector<std::string> malformed = {"",     "abc", "12abc", " 12", "12 ",
                                                "0x10", "1,5", "yes",   "TRUE"};
    std::string xml = "<?xml version=\"1.0\"?><userDefault>";
    for (size_t i = 0; i < malformed.size(); ++i) {
        xml += "<entry key=\"bad" + std::to_string(i) + "\">" + malformed[i] + "</entry>";
    }
    // 99999999999 is above INT_MAX (2147483647) but is exact as a double, so the same entry must
    // fail one getter and satisfy the other.
    xml += "<entry key=\"big\">99999999999</entry></userDefault>";
    writeFile(filePath(), xml);

    UserDefault* store = UserDefault::getInstance();
    for (size_t i = 0; i < malformed.size(); ++i) {
        std::string key = "bad" + std::to_string(i);
        SCOPED_TRACE("text '" + malformed[i] + "'");
        // The key is read with both defaults, because a single read could not tell a returned
        // default from a value parsed out of the text.
        EXPECT_TRUE(store->getBoolForKey(key.c_str(), true));
        EXPECT_FALSE(store->getBoolForKey(key.c_str(), false));
        EXPECT_EQ(store->getIntegerForKey(key.c_str(), -7), -7);
        EXPECT_EQ(store->getFloatForKey(key.c_str(), 2.5f), 2.5f);
        EXPECT_EQ(store->getDoubleForKey(key.c_str(), -1.25), -1.25);
        // The string getter does no parsing, so the same entries return their text untouched, with
        // the spaces of " 12" and "12 " kept.
        EXPECT_EQ(store->getStringForKey(key.c_str(), "default"), malformed[i]);
    }
    EXPECT_EQ(store->getIntegerForKey("big", 5), 5) << "out of the int range";
    EXPECT_EQ(store->getDoubleForKey("big", 5), 99999999999.0);
    EXPECT_FALSE(store->hasKey("absent"));
    EXPECT_EQ(store->getIntegerForKey("absent", 42), 42);
    EXPECT_EQ(store->getStringForKey("absent", "fallback"), "fallback");
    // A null key behaves like an absent one: the caller gets the default.
    EXPECT_EQ(store->getIntegerForKey(nullptr, 3), 3);
}

TEST_F(UserDefaultTest, FlushWritesOnlyWhenSomethingChanged) {
    UserDefault* store = UserDefault::getInstance();
    // Flushing an untouched store succeeds without creating a file, so a true result does not mean
    // that something was written.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->getWriteCount(), 0u);
    EXPECT_FALSE(fs::exists(filePath()));

    // writesAfterFlush is the running total since the store was loaded, so a number equal to the
    // one before it means that the flush wrote nothing. The lambdas capture nothing, which lets
    // them convert to plain function pointers.
    struct Step {
        const char* what;
        void (*change)(UserDefault*);
        unsigned writesAfterFlush;
    };
    // The steps build on each other and must stay in this order. Setting 10 writes once; setting
    // the text "10" changes nothing, since the stored text is equal; 11 makes the total 2;
    // removing "ghost" leaves it at 2; removing "coins" makes it 3.
    const Step steps[] = {
        {"new key", [](UserDefault* s) { s->setIntegerForKey("coins", 10); }, 1},
        {"nothing", [](UserDefault*) {}, 1},
        {"same value again", [](UserDefault* s) { s->setIntegerForKey("coins", 10); }, 1},
        {"same text through another type", [](UserDefault* s) { s->setStringForKey("coins", "10"); }, 1},
        {"new value", [](UserDefault* s) { s->setIntegerForKey("coins", 11); }, 2},
        {"remove an absent key", [](UserDefault* s) { s->removeKey("ghost"); }, 2},
        {"remove a key", [](UserDefault* s) { s->removeKey("coins"); }, 3},
    };
    for (const Step& step : steps) {
        step.change(store);
        EXPECT_TRUE(store->flush()) << step.what;
        EXPECT_EQ(store->getWriteCount(), step.writesAfterFlush) << step.what;
    }
    // Checks that the removal reached the disk and not just the memory of the old instance.
    EXPECT_FALSE(reopen()->hasKey("coins"));
}

TEST_F(UserDefaultTest, FileDoesNotDependOnTheOrderOfSetting) {
    const std::vector<std::string> keys = {"music", "effects", "account", "zeta", "best_score", "alpha"};
    auto fileFor = [&](const std::vector<std::string>& order) {
        UserDefault* store = reopen();
        // The second call loads the file left by the first, so the keys are removed before they
        // are set in the new order. Without this, it would set values already held, flush would
        // have nothing to write, and the two texts would match trivially.
        for (const std::string& key : order) store->removeKey(key.c_str());
        for (const std::string& key : order) store->setStringForKey(key.c_str(), "v-" + key);
        store->flush();
        return readFile(filePath());
    };
    std::string forward = fileFor(keys);
    std::string backward = fileFor(std::vector<std::string>(keys.rbegin(), keys.rend()));
    // Two unreadable files would both give an empty string and compare equal, so the text is
    // checked first.
    EXPECT_FALSE(forward.empty());
    EXPECT_EQ(forward, backward);
}

TEST_F(UserDefaultTest, BrokenOrForeignFileIsMovedAsideAndTheStoreStartsEmpty) {
    // The third text is cut within its closing tag, so even "coins" does not read whole. The
    // fourth is well-formed but has another root element, so its "coins" must not be taken over.
    const std::vector<std::string> contents = {
        "",
        "not xml at all <<<",
        "<?xml version=\"1.0\"?><userDefault><entry key=\"coins\">12</entr",
        "<?xml version=\"1.0\"?><plist><entry key=\"coins\">12</entry></plist>",
    };
    for (size_t i = 0; i < contents.size(); ++i) {
        SCOPED_TRACE("content " + std::to_string(i));
        writeFile(filePath(), contents[i]);
        UserDefault* store = reopen();
        EXPECT_FALSE(store->hasKey("coins"));
        EXPECT_FALSE(fs::exists(filePath()));
        std::vector<std::string> copies = brokenCopies(dir_.path());
        // The folder is shared by all rounds, so the count grows by one each time. Copies made in
        // quick succession therefore need different names, or a later one would replace an earlier
        // one.
        ASSERT_EQ(copies.size(), i + 1) << "every earlier copy is kept";
        bool kept = false;
        for (const std::string& copy : copies) kept = kept || readFile(copy) == contents[i];
        EXPECT_TRUE(kept);
    }
    UserDefault* store = UserDefault::getInstance();
    // After a broken load the store must be fully usable again. The reload below finds a good
    // file, so the number of copies stays at four.
    store->setIntegerForKey("coins", 3);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("coins"), 3);
    EXPECT_EQ(brokenCopies(dir_.path()).size(), contents.size());
}

// A damaged file keeps every entry that still reads whole; the others are named in the log and the
// broken file is kept aside. The entries kept are written back at the next flush.
TEST_F(UserDefaultTest, ADamagedFileKeepsTheEntriesThatReadWhole) {
    const std::string file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefault>\n"
        "    <entry key=\"music\">false</entry>\n"
        "    <entry key=\"best\">4321</entry>\n"
        "    <entry key=\"nick\" encoding=\"base64\">/w==</entry>\n"
        "    <entry key=\"empty\"/>\n"
        "    <entry key=\"jump\">true</entry>\n"
        "</userDefault>\n";
    // The offsets are found by literal search and used unchecked, so the search texts in the cases
    // must match the layout above exactly, indentation included.
    auto at = [&](const char* text) { return file.find(text); };
    // A key in neither list must be absent, but need not be named in the log. In the cut file,
    // "nick", "empty" and "jump" lie wholly behind the cut, so no trace of them is left to report.
    struct Case {
        const char* name;
        std::string damaged;
        std::vector<std::string> kept;
        std::vector<std::string> lost;  // named in the log
    };
    // Toggling one bit turns '/' (0x2f) into the control byte 0x0f, which spoils a closing or
    // self-closing tag, and turns a letter into its other case, so that <userDefault> becomes
    // <uSerDefault> and no longer matches its end tag.
    auto flip = [&](size_t where) {
        std::string text = file;
        text[where] = static_cast<char>(text[where] ^ 0x20);
        return text;
    };
    auto zero = [&](size_t from, size_t count) {
        std::string text = file;
        std::fill(text.begin() + from, text.begin() + from + count, '\0');
        return text;
    };
    // The cut leaves "43" of 4321. The zeroed block runs from the '>' before "false" through the
    // six characters of the next "<entry", so both key attributes survive and can be named in the
    // log although neither entry can be used.
    const std::vector<Case> cases = {
        {"cut inside an entry", file.substr(0, at("4321") + 2), {"music"}, {"best"}},
        {"a closing tag flipped",
         flip(at("</entry>\n    <entry key=\"nick\"") + 1),
         {"music", "nick", "empty", "jump"},
         {"best"}},
        {"the root's tag flipped",
         flip(at("<userDefault>") + 2),
         {"music", "best", "nick", "empty", "jump"},
         {}},
        {"a zeroed block",
         zero(at(">false"), at("<entry key=\"best\"") - at(">false") + 6),
         {"nick", "empty", "jump"},
         {"music", "best"}},
        {"a self-closing tag flipped", flip(at("\"/>") + 1), {"music", "best", "nick", "jump"}, {"empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(filePath(), c.damaged);
        // The capture has to exist before reopen(), because the lines about lost entries are
        // logged while the file loads.
        testsupport::LogCapture log;
        UserDefault* store = reopen();
        for (const std::string& key : {"music", "best", "nick", "empty", "jump"}) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), key) != c.kept.end();
            EXPECT_EQ(store->hasKey(key.c_str()), kept) << key;
        }
        for (const std::string& key : c.lost)
            EXPECT_NE(log.text().find("\"" + key + "\""), std::string::npos) << log.text();
        // A kept entry must be complete: the shortened "43" must never appear as the value of
        // "best".
        if (store->hasKey("best")) EXPECT_EQ(store->getIntegerForKey("best"), 4321);
        if (store->hasKey("nick")) EXPECT_EQ(store->getStringForKey("nick"), "\xff");
        // Copies from earlier cases stay in the folder, so the right one is found by comparing
        // bytes.
        bool copyKept = false;
        for (const std::string& copy : brokenCopies(dir_.path()))
            copyKept = copyKept || readFile(copy) == c.damaged;
        EXPECT_TRUE(copyKept);
        // Remembered before the store is dropped. No setter runs in this test, so the flush has to
        // write the recovered entries without any change made by the caller.
        const bool jump = store->hasKey("jump");
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(reopen()->hasKey("jump"), jump) << "the entries kept are written back";
    }
}

// Reads the file as a later launch would and checks that it holds exactly one generation written by
// the child below; returns that generation (0 when no file was written yet).
int checkOneGeneration(const std::string& path, int itemLimit) {
    // The child may be killed before its first flush completes, so a missing file is a valid
    // outcome and counts as generation 0.
    if (!fs::exists(path)) return 0;
    tinyxml2::XMLDocument doc;
    std::string text = readFile(path);
    EXPECT_EQ(doc.Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS) << "the file does not parse";
    const tinyxml2::XMLElement* root = doc.RootElement();
    // Returning -1 also makes the caller stop, since its last good generation is never below 0.
    if (!root) return -1;
    int generation = -1;
    std::vector<std::pair<std::string, std::string>> items;
    for (auto* e = root->FirstChildElement("entry"); e; e = e->NextSiblingElement("entry")) {
        std::string key = e->Attribute("key") ? e->Attribute("key") : "";
        std::string value = e->GetText() ? e->GetText() : "";
        if (key == "generation") {
            generation = std::stoi(value);
        } else {
            items.emplace_back(key, value);
        }
    }
    EXPECT_GT(generation, 0);
    // Generation n writes n items up to the limit: generation 3 has 3 items, and generation 900
    // with a limit of 400 has 400. Any other count means that the file is not one complete state.
    EXPECT_EQ(static_cast<int>(items.size()), std::min(generation, itemLimit));
    for (const auto& [key, value] : items) {
        // Each value starts with its generation and a colon. The colon matters: without it,
        // generation 1 would also accept values that start with "g12".
        EXPECT_EQ(value.rfind("g" + std::to_string(generation) + ":", 0), 0u) << key << " = " << value;
    }
    return generation;
}

// Runs in the forked child and ends only when the parent kills it. The instance inherited through
// fork is dropped first, so that the child starts from what the previous round left on disk.
[[noreturn]] void flushForever(int itemLimit) {
    UserDefault::destroyInstance(false);
    UserDefault* store = UserDefault::getInstance();
    const std::string padding(40, 'x');
    // Counting goes on from the stored number, so generations rise across rounds and the parent
    // can notice when an older state comes back.
    for (int generation = store->getIntegerForKey("generation") + 1;; ++generation) {
        store->setIntegerForKey("generation", generation);
        // All items are set again for each generation, so a file that mixes two flushes would show
        // values with different prefixes. With 400 items, the padding alone adds 16,000 bytes to
        // each write.
        for (int i = 1; i <= std::min(generation, itemLimit); ++i) {
            std::string key = "item" + std::to_string(i);
            store->setStringForKey(key.c_str(), "g" + std::to_string(generation) + ":" + padding);
        }
        store->flush();
    }
}

TEST_F(UserDefaultTest, KillDuringFlushLeavesOneCompleteGeneration) {
    constexpr int kItemLimit = 400;
    // The fixed seed repeats the same delays on each run with the same library, though the point
    // at which the child dies still depends on scheduling.
    std::mt19937 random(12345);
    // Delays run from 0 to 30 milliseconds, so kills can land before the first write, within a
    // flush or between two flushes.
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    int lastGeneration = 0;
    const int rounds = testsupport::killTrials(50);
    for (int round = 0; round < rounds; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never comes back from this call, so it does not go on to run the rest of the
        // test.
        if (child == 0) flushForever(kItemLimit);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        // The child must be reaped before the file is read, otherwise it might still be writing. A
        // child that exited by itself fails the round.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        int generation = checkOneGeneration(filePath(), kItemLimit);
        // An equal generation is fine, because the child may die before finishing a new flush. A
        // lower one means that a completed flush was lost.
        ASSERT_GE(generation, lastGeneration) << "round " << round << " went back in time";
        lastGeneration = generation;
    }
    // Without this check the test could pass with no flush ever completed, since each round would
    // return 0.
    EXPECT_GT(lastGeneration, 0);
    // Each child loads the file that the previous kill left. A broken copy here would mean that
    // one of them found a damaged file.
    EXPECT_TRUE(brokenCopies(dir_.path()).empty());
}

}  // namespace

namespace {

// A settings file that exists but cannot be read right now must survive: the store keeps changes in
// memory and refuses to write over it. A folder standing where the file should be cannot be read by
// anyone, root included.
TEST_F(UserDefaultTest, UnreadableFileIsNeverOverwritten) {
    const std::string kept =
        "<?xml version=\"1.0\"?><userDefault><entry key=\"coins\">12</entry></userDefault>";
    ASSERT_TRUE(fs::create_directory(filePath()));
    // Gives the folder some content, so the test can later prove that it was neither replaced nor
    // changed.
    writeFile(filePath() + "/held.xml", kept);
    UserDefault* store = reopen();
    EXPECT_EQ(store->getIntegerForKey("coins", 5), 5);
    store->setIntegerForKey("coins", 99);
    EXPECT_EQ(store->getIntegerForKey("coins"), 99);
    // The failure must be reported to the caller, while the changed value stays readable from
    // memory.
    EXPECT_FALSE(store->flush());
    // Dropping the store with true, where the other calls pass false, must leave the folder alone
    // as well.
    UserDefault::destroyInstance(true);
    ASSERT_TRUE(fs::is_directory(filePath()));
    EXPECT_EQ(readFile(filePath() + "/held.xml"), kept);
    EXPECT_TRUE(brokenCopies(dir_.path()).empty());
    // The 99 lived only in the dropped instance, so a new one falls back to the default.
    EXPECT_EQ(reopen()->getIntegerForKey("coins", 5), 5);
}

}  // namespace

namespace {

// The trailing slash lets file names be appended directly.
const std::string kOldFiles = std::string(RUNNER_TEST_FIXTURES) + "/outside/settings/";

// Every value comes back byte for byte, and the file stays XML that any reader accepts: values XML
// cannot hold as text (control bytes, carriage returns, white space alone, bytes that are not UTF-8
// characters XML allows) are stored encoded, the others as plain text.
TEST_F(UserDefaultTest, EveryValueRoundTripsInWellFormedXml) {
    // Later checks refer to "v0" and "v9" by position, so new values belong at the end. The text
    // with a zero byte needs its explicit length of 10, because construction from a plain literal
    // would stop after "nul".
    std::vector<std::string> values = {"plain",
                                       "\"quoted\" & 'single' <tag> ]]>",
                                       "line\r\nbreak",
                                       "lone\rreturn",
                                       "\r",
                                       "   ",
                                       "\t",
                                       "\n",
                                       "\n\n \t",
                                       " padded ",
                                       "Zo\xc3\xa9 \xe5\x90\x8d\xe5\x89\x8d \xf0\x9f\x98\x80",
                                       std::string("nul\0inside", 10),
                                       "\xff\xfe not UTF-8",
                                       "\xed\xa0\x80 surrogate",
                                       "\xef\xbf\xbe not a character",
                                       "\xc0\xaf overlong",
                                       "\x7f delete",
                                       ""};
    std::string everyControl;
    // Covers each byte from 1 to 31 alone and then all of them together. Tab, line feed and
    // carriage return are among them, although XML allows those three.
    for (int byte = 1; byte <= 31; ++byte) {
        values.push_back("byte " + std::string(1, static_cast<char>(byte)) + " inside");
        everyControl += static_cast<char>(byte);
    }
    values.push_back(everyControl + "\"<&\r\n\xc3\xa9");
    UserDefault* store = UserDefault::getInstance();
    for (size_t i = 0; i < values.size(); ++i)
        store->setStringForKey(("v" + std::to_string(i)).c_str(), values[i]);
    ASSERT_TRUE(store->flush());

    std::string text = readFile(filePath());
    // Reading back correctly is not enough: ordinary text must stay readable in the file. " padded
    // " has spaces at both ends but is not white space alone, so it too stays plain.
    EXPECT_NE(text.find("<entry key=\"v0\">plain</entry>"), std::string::npos) << "plain values stay text";
    EXPECT_NE(text.find("<entry key=\"v9\"> padded </entry>"), std::string::npos);
    store = reopen();
    for (size_t i = 0; i < values.size(); ++i) {
        std::string key = "v" + std::to_string(i);
        EXPECT_EQ(store->getStringForKey(key.c_str(), "absent"), values[i]) << key;
    }
    // The outside parser is optional. The round trip has been checked by now, so a machine without
    // the tool only misses the second opinion, and the test shows as skipped.
    if (std::system("command -v xmllint > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(std::system(("xmllint --noout '" + filePath() + "'").c_str()), 0) << text;
}

// Files written before values were encoded read exactly as they always did (a carriage return there
// reads as a newline, white space alone as empty), are not rewritten until something changes, and are
// then written as they always were, but for the values XML cannot hold.
TEST_F(UserDefaultTest, FilesFromBeforeReadAndWriteAsTheyDid) {
    const struct {
        const char* file;
        std::vector<std::pair<std::string, std::string>> values;
    } cases[] = {
        {"old-profile.xml",
         {{"isFirst", "false"},
          {"roleId", "1"},
          {"gold", "1200"},
          {"volume", "0.75"},
          {"nickname", "Zo\xc3\xa9 <3 & \"co\" 'x'"},
          {"note", "line one\nline two\nend"},
          {"padded", "  both sides  "},
          {"blank", ""},
          {"newlines", ""},
          {"tabbed", "a\tb"},
          {"markup", "</entry><entry key=\"x\">]]>"},
          {"empty", ""}}},
        {"old-control.xml", {{"gold", "1200"}, {"bell", "ring\x07ring"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string old = readFile(kOldFiles + c.file);
        // A missing fixture would read as empty text and be tested as an empty settings file, so
        // it is caught here.
        ASSERT_FALSE(old.empty());
        writeFile(filePath(), old);
        UserDefault* store = reopen();
        for (const auto& [key, value] : c.values)
            EXPECT_EQ(store->getStringForKey(key.c_str(), "absent"), value) << key;
        // Reading an old file must not mark the store as changed: flush succeeds, writes nothing
        // and leaves the bytes identical.
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(store->getWriteCount(), 0u);
        EXPECT_EQ(readFile(filePath()), old);
    }

    writeFile(filePath(), readFile(kOldFiles + "old-profile.xml"));
    reopen()->setIntegerForKey("bestScore", 4321);
    // getInstance() returns the instance that reopen() created above, so the new score is still
    // pending in it. The whole file is then compared byte for byte with the expected next version.
    ASSERT_TRUE(UserDefault::getInstance()->flush());
    EXPECT_EQ(readFile(filePath()), readFile(kOldFiles + "old-profile-next.xml"));

    // The control byte an older file holds as it is, which XML does not allow, is written encoded.
    writeFile(filePath(), readFile(kOldFiles + "old-control.xml"));
    reopen()->setIntegerForKey("bestScore", 4321);
    ASSERT_TRUE(UserDefault::getInstance()->flush());
    EXPECT_EQ(readFile(filePath()).find('\x07'), std::string::npos);
    EXPECT_EQ(reopen()->getStringForKey("bell"), "ring\x07ring");
}

// One bad value costs only its own entry. Unlike damaged XML, it does not cause the file to be
// moved aside, and the entries after it still load.
TEST_F(UserDefaultTest, EncodedValueThatCannotBeDecodedIsLeftOutWithOneLine) {
    const struct {
        const char* what;
        const char* entry;
    } cases[] = {
        {"not base64", "<entry key=\"bad\" encoding=\"base64\">no*base64</entry>"},
        {"cut short", "<entry key=\"bad\" encoding=\"base64\">cmluZw</entry>"},
        {"data after the padding", "<entry key=\"bad\" encoding=\"base64\">cg==cmluZw==</entry>"},
        {"unknown encoding", "<entry key=\"bad\" encoding=\"rot13\">evat</entry>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(filePath(), std::string("<?xml version=\"1.0\"?><userDefault>") + c.entry +
                                  "<entry key=\"good\" encoding=\"base64\">cmluZwdyaW5n</entry>"
                                  "<entry key=\"gold\">12</entry></userDefault>");
        testsupport::LogCapture log;
        UserDefault* store = reopen();
        // Exactly one line is expected, so the two good entries must load without logging
        // anything.
        EXPECT_EQ(log.lines.size(), 1u) << log.text();
        EXPECT_FALSE(store->hasKey("bad"));
        EXPECT_EQ(store->getStringForKey("good"), "ring\x07ring");
        EXPECT_EQ(store->getIntegerForKey("gold"), 12);
        EXPECT_TRUE(brokenCopies(dir_.path()).empty());
    }
}

// Carriage returns: an XML reader turns raw ones into line feeds, so a value holding one must be
// written so that it comes back as it was (a fuzz input found this).
TEST_F(UserDefaultTest, TextsWithCarriageReturnsSurviveFlushAndReload) {
    // The last text is the literal five characters of a character reference. It must come back as
    // those characters and not as a carriage return, so its ampersand has to be escaped on
    // writing.
    const std::string texts[] = {"\r", "nick\r", "two\r\nlines", "\r\r\n\n", "mixed\n\r\tend", "&#13;"};
    UserDefault* store = UserDefault::getInstance();
    for (size_t i = 0; i < std::size(texts); ++i)
        store->setStringForKey(("text" + std::to_string(i)).c_str(), texts[i]);
    ASSERT_TRUE(store->flush());
    store = reopen();
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(store->getStringForKey(("text" + std::to_string(i)).c_str()), texts[i]) << i;
}

TEST_F(UserDefaultTest, FileWithAnEscapedCarriageReturnKeepsItWhenRewritten) {
    std::ifstream in(
        std::string(RUNNER_TEST_FIXTURES) + "/fuzz/Settings/crash-carriage-return-in-a-value.xml",
        std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.empty());
    std::ofstream(filePath(), std::ios::binary) << file;

    UserDefault* store = UserDefault::getInstance();
    const std::string score = store->getStringForKey("highestScore");
    ASSERT_NE(score.find('\r'), std::string::npos)
        << "the fixture no longer holds an escaped carriage return";
    // An unrelated key is changed because flush writes only when something differs. Otherwise the
    // original file would stay in place and the rewriting of the score would go untested.
    store->setBoolForKey("changed", true);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(reopen()->getStringForKey("highestScore"), score);
}

}  // namespace
