#include "engine/files/PropertyList.h"

#include <gtest/gtest.h>

#include "SpriteTestSupport.h"

namespace tern::testing {
namespace {

class PlistParse : public PoolTest {};

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}

TEST_F(PlistParse, ReadsEveryValueTypeKeepingKeyOrder) {
    PlistValue root =
        PropertyList::parse(wrap("<dict>"
                                 "<key>z</key><string>text</string>"
                                 "<key>i</key><integer>-42</integer>"
                                 "<key>r</key><real>2.5</real>"
                                 "<key>t</key><true/>"
                                 "<key>f</key><false/>"
                                 "<key>skip</key><data>AAEC</data>"
                                 "<key>a</key><array><integer>1</integer><dict/><string/></array>"
                                 "</dict>"),
                            "inline");
    ASSERT_TRUE(root.isDict());
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"z", "i", "r", "t", "f", "a"}));
    EXPECT_EQ(root["z"].asString(), "text");
    EXPECT_EQ(root["i"].asInteger(), -42);
    EXPECT_DOUBLE_EQ(root["r"].asReal(), 2.5);
    EXPECT_EQ(root["r"].asInteger(), 2);
    EXPECT_TRUE(root["t"].asBoolean(false));
    EXPECT_FALSE(root["f"].asBoolean(true));
    EXPECT_EQ(root.find("skip"), nullptr);
    ASSERT_TRUE(root["a"].isArray());
    ASSERT_EQ(root["a"].size(), 3u);
    EXPECT_TRUE(root["a"].items()[1].isDict());
    EXPECT_TRUE(root["a"].items()[2].isString());
    EXPECT_EQ(root["a"].items()[2].asString(), "");
}

TEST_F(PlistParse, ReadersGiveTheFallbackForOtherTypes) {
    PlistValue root =
        PropertyList::parse(wrap("<dict><key>s</key><string>12</string><key>b</key><true/></dict>"), "x");
    EXPECT_EQ(root["s"].asInteger(7), 7);
    EXPECT_DOUBLE_EQ(root["b"].asReal(1.5), 1.5);
    EXPECT_FALSE(root["s"].asBoolean(false));
    EXPECT_EQ(root["b"].asString(), "");
    EXPECT_TRUE(root["absent"].isNull());
    EXPECT_TRUE(root["s"]["deeper"].isNull());
}

TEST_F(PlistParse, DuplicateKeyKeepsFirstPlaceAndLastValue) {
    PlistValue root =
        PropertyList::parse(wrap("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</"
                                 "integer><key>a</key><integer>3</integer></dict>"),
                            "dup");
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(root["a"].asInteger(), 3);
}

TEST_F(PlistParse, BrokenDocumentsGiveNullAndOneLogLine) {
    std::string nested;
    for (int i = 0; i < 100; ++i) nested += "<array>";
    for (int i = 0; i < 100; ++i) nested += "</array>";
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"truncated", "<?xml version=\"1.0\"?><plist><dict><key>a</key><string>x</str"},
        {"key without value", wrap("<dict><key>a</key></dict>")},
        {"value without key", wrap("<dict><string>x</string></dict>")},
        {"bad integer", wrap("<dict><key>a</key><integer>12abc</integer></dict>")},
        {"empty integer", wrap("<dict><key>a</key><integer/></dict>")},
        {"bad real", wrap("<dict><key>a</key><real>x</real></dict>")},
        {"unknown element", wrap("<dict><key>a</key><blob>1</blob></dict>")},
        {"empty plist", wrap("")},
        {"not xml", "just text"},
        {"too deep", wrap(nested)},
    };
    for (const auto& c : cases) {
        LogCapture log;
        PlistValue value = PropertyList::parse(c.xml, c.name);
        EXPECT_TRUE(value.isNull()) << c.name;
        EXPECT_EQ(log.lines.size(), 1u) << c.name;
    }
}

TEST_F(PlistParse, BareRootWithoutPlistElementIsAccepted) {
    PlistValue root = PropertyList::parse("<dict><key>k</key><string>v</string></dict>", "bare");
    EXPECT_EQ(root["k"].asString(), "v");
}

class PropertyListFiles : public SpriteAssets {};

TEST_F(PropertyListFiles, TextDictionaryHoldsEveryTextUnderItsKey) {
    auto texts = PropertyList::readTextDictionary("strings.xml");
    EXPECT_EQ(
        texts,
        (std::map<std::string, std::string>{
            {"greeting", "Hello"}, {"two_lines", "first\\nsecond"}, {"empty", ""}, {"amp", "Tom & Jerry"}}));
}

TEST_F(PropertyListFiles, MissingOrBrokenFilesGiveEmptyResults) {
    for (const char* name : {"does_not_exist.xml", "truncated.plist"}) {
        LogCapture log;
        EXPECT_TRUE(PropertyList::readTextDictionary(name).empty()) << name;
        PlistValue dict = PropertyList::readDictionary(name);
        EXPECT_TRUE(dict.isDict()) << name;
        EXPECT_EQ(dict.size(), 0u) << name;
        EXPECT_FALSE(log.lines.empty()) << name;
    }
}

TEST_F(PropertyListFiles, RootThatIsNotADictionaryReadsAsEmpty) {
    const std::string dir = std::string(RUNNER_BINARY_DIR) + "/sprites_plist_test";
    ASSERT_TRUE(FileUtils::createDirectories(dir));
    const std::string path = dir + "/array.plist";
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, wrap("<array><string>a</string></array>")));
    LogCapture log;
    EXPECT_EQ(PropertyList::readDictionary(path).size(), 0u);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(PropertyList::readFile(path).isArray());
}

}  // namespace
}  // namespace tern::testing
