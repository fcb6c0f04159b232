/*
 * Checks how property lists are parsed from text, read from files and written back as XML. The
 * parsing tests feed in small documents and look at typed values, fallbacks, key order and the
 * null that broken input gives. The writing tests build trees by hand and either compare the text
 * or parse it again, with expectSameValue walking both trees side by side. The file tests show
 * that readDictionary gives an empty dictionary when a file cannot be read or holds another kind
 * of root.
 */
#include "engine/files/PropertyList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "SpriteTestSupport.h"

namespace tern::testing {
namespace {

class PlistParse : public PoolTest {};

// The body goes in as it is, without escaping, so a test can pass markup that is wrong on purpose.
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
    // The data element is dropped together with its key, and reading goes on with the key after
    // it.
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"z", "i", "r", "t", "f", "a"}));
    EXPECT_EQ(root["z"].asString(), "text");
    EXPECT_EQ(root["i"].asInteger(), -42);
    EXPECT_DOUBLE_EQ(root["r"].asReal(), 2.5);
    // A real read as an integer loses its fraction: 2.5 gives 2.
    EXPECT_EQ(root["r"].asInteger(), 2);
    // Each fallback is the opposite of the stored value, so a reader that missed the value could
    // not pass.
    EXPECT_TRUE(root["t"].asBoolean(false));
    EXPECT_FALSE(root["f"].asBoolean(true));
    EXPECT_EQ(root.find("skip"), nullptr);
    ASSERT_TRUE(root["a"].isArray());
    ASSERT_EQ(root["a"].size(), 3u);
    EXPECT_TRUE(root["a"].items()[1].isDict());
    // The type is checked as well as the text, because asString also gives an empty text for
    // values that are not strings.
    EXPECT_TRUE(root["a"].items()[2].isString());
    EXPECT_EQ(root["a"].items()[2].asString(), "");
}

TEST_F(PlistParse, ReadersGiveTheFallbackForOtherTypes) {
    PlistValue root =
        PropertyList::parse(wrap("<dict><key>s</key><string>12</string><key>b</key><true/></dict>"), "x");
    // Nothing is converted between types: the string "12" does not count as a number, so the
    // reader gives 7.
    EXPECT_EQ(root["s"].asInteger(7), 7);
    EXPECT_DOUBLE_EQ(root["b"].asReal(1.5), 1.5);
    EXPECT_FALSE(root["s"].asBoolean(false));
    EXPECT_EQ(root["b"].asString(), "");
    EXPECT_TRUE(root["absent"].isNull());
    // Looking up a key in something that is not a dictionary gives null, so a chain of lookups
    // needs no check at each step.
    EXPECT_TRUE(root["s"]["deeper"].isNull());
}

TEST_F(PlistParse, DuplicateKeyKeepsFirstPlaceAndLastValue) {
    PlistValue root =
        PropertyList::parse(wrap("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</"
                                 "integer><key>a</key><integer>3</integer></dict>"),
                            "dup");
    // The repeated key overwrites the value in its old place. Removing and adding it again would
    // give the order b, a.
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(root["a"].asInteger(), 3);
}

TEST_F(PlistParse, BrokenDocumentsGiveNullAndOneLogLine) {
    // A hundred arrays, each properly closed, so that depth is the only thing wrong with this
    // document.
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
        // The capture lives for one document, so the count below shows that each failure is
        // reported once and not again at every level it passes through.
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

// Same type and same contents all the way down; reals to the bit, which the written text must keep.
void expectSameValue(const PlistValue& expected, const PlistValue& actual, const std::string& where) {
    // The types must agree before any reader is used, as a reader of the wrong type would only
    // give its fallback. A failed assertion leaves just this call, so the comparison goes on with
    // the neighbouring values.
    ASSERT_EQ(static_cast<int>(actual.type()), static_cast<int>(expected.type())) << where;
    switch (expected.type()) {
        case PlistValue::Type::String:
            EXPECT_EQ(actual.asString(), expected.asString()) << where;
            break;
        case PlistValue::Type::Integer:
            EXPECT_EQ(actual.asInteger(), expected.asInteger()) << where;
            break;
        case PlistValue::Type::Real:
            // NaN is not equal even to itself, so it needs its own check.
            if (std::isnan(expected.asReal())) {
                EXPECT_TRUE(std::isnan(actual.asReal())) << where;
            } else {
                EXPECT_EQ(actual.asReal(), expected.asReal()) << where;
                // -0.0 and 0.0 compare equal, and only the sign bit tells whether the minus was
                // kept.
                EXPECT_EQ(std::signbit(actual.asReal()), std::signbit(expected.asReal())) << where;
            }
            break;
        case PlistValue::Type::Boolean:
            EXPECT_EQ(actual.asBoolean(), expected.asBoolean()) << where;
            break;
        case PlistValue::Type::Array:
        case PlistValue::Type::Dict:
            EXPECT_EQ(actual.keys(), expected.keys()) << where;
            // The sizes must match before the loop, which reads both lists by the same index. The
            // path grows by that index, so "root/6/1" in a failure names the second item of the
            // seventh value.
            ASSERT_EQ(actual.size(), expected.size()) << where;
            for (size_t i = 0; i < expected.size(); ++i)
                expectSameValue(expected.items()[i], actual.items()[i], where + "/" + std::to_string(i));
            break;
        case PlistValue::Type::Null:
            break;
    }
}

// Builds an array value in one expression. The items of an initializer list are const, so they are
// appended from const references and cannot be moved out.
PlistValue array(std::initializer_list<PlistValue> items) {
    PlistValue value = PlistValue::makeArray();
    for (const PlistValue& item : items) value.append(item);
    return value;
}

class PlistWrite : public PoolTest {};

TEST_F(PlistWrite, WrittenDocumentReadsBackToTheSameValue) {
    using Limits = std::numeric_limits<double>;
    PlistValue inner = PlistValue::makeDict();
    inner.set("deeper", array({PlistValue::makeDict(), PlistValue::makeArray(), PlistValue::makeString("")}));
    inner.set("flag", PlistValue::makeBoolean(false));
    PlistValue root = PlistValue::makeDict();
    root.set("zeta first", PlistValue::makeString("kept in insertion order, not sorted"));
    root.set("markup", PlistValue::makeString("Tom & Jerry <b>\"bold\"</b> a > b && c < d"));
    // The ampersands here are plain text. Each must itself be escaped, so that "&amp;" is written
    // as "&amp;amp;" and does not come back as a single "&".
    root.set("entity-looking", PlistValue::makeString("&amp; &lt; &#38; stay as typed"));
    root.set("k\u00e9y & <\"quoted\">",
             PlistValue::makeString("caf\u00e9 \u65e5\u672c\u8a9e \u2603 \U0001F600"));
    // The first break is a backslash and an n, two characters that must stay apart from the real
    // newline after them. XML readers turn a bare carriage return into a newline, so it survives
    // only when written as a character reference.
    root.set("lines", PlistValue::makeString("first\\nsecond\nthird\tafter a tab\r\nand a lone \r"));
    // Text made only of white space must not be trimmed, or taken for the gaps between elements.
    root.set("spaces", array({PlistValue::makeString("  two before, one after "),
                              PlistValue::makeString("   "), PlistValue::makeString("\n\t\r ")}));
    // The smallest integer has no positive counterpart in 64 bits, so it cannot be read as digits
    // first and negated afterwards.
    root.set("integers", array({PlistValue::makeInteger(0), PlistValue::makeInteger(-42),
                                PlistValue::makeInteger(std::numeric_limits<int64_t>::max()),
                                PlistValue::makeInteger(std::numeric_limits<int64_t>::min())}));
    // The 3 must come back as a real and not as an integer, and 0.1 and the smallest denormal need
    // enough digits to give the same bits again.
    root.set("reals",
             array({PlistValue::makeReal(2.5), PlistValue::makeReal(0.1), PlistValue::makeReal(3),
                    PlistValue::makeReal(-0.0), PlistValue::makeReal(1e300),
                    PlistValue::makeReal(Limits::denorm_min()), PlistValue::makeReal(Limits::max()),
                    PlistValue::makeReal(Limits::infinity()), PlistValue::makeReal(-Limits::infinity()),
                    PlistValue::makeReal(Limits::quiet_NaN())}));
    root.set("booleans", array({PlistValue::makeBoolean(true), PlistValue::makeBoolean(false)}));
    root.set("nested", std::move(inner));
    // The inner dictionary has been moved from by now, so its content is taken from the tree. The
    // array holds its own copy before set changes the root.
    root.set("arrays of dicts", array({root["nested"], array({array({PlistValue::makeInteger(7)})})}));

    LogCapture log;
    PlistValue back = PropertyList::parse(PropertyList::toXml(root), "written");
    EXPECT_TRUE(log.lines.empty());
    expectSameValue(root, back, "root");
    // A document that is not a dictionary reads back too.
    expectSameValue(root["reals"], PropertyList::parse(PropertyList::toXml(root["reals"]), "array"), "reals");
}

TEST_F(PlistWrite, MarkupCharactersAreWrittenAsEntities) {
    // The apostrophe and the newline stay as they are, while the carriage return becomes a
    // character reference.
    EXPECT_EQ(PropertyList::escape("a&b<c>d\"e'f\r\n"), "a&amp;b&lt;c&gt;d&quot;e'f&#13;\n");
    EXPECT_EQ(PropertyList::escape("\u00e9\u65e5 plain"), "\u00e9\u65e5 plain");
    PlistValue root = PlistValue::makeDict();
    // Keys go through the same escaping as string values.
    root.set("<k&>", PlistValue::makeString("\"v\""));
    std::string xml = PropertyList::toXml(root);
    EXPECT_NE(xml.find("<key>&lt;k&amp;&gt;</key>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<string>&quot;v&quot;</string>"), std::string::npos) << xml;
}

// The layout of the asset pack's sheets and text table: a change here changes every generated file.
TEST_F(PlistWrite, DocumentLayoutIsOneElementALineIndentedByFour) {
    PlistValue frame = PlistValue::makeDict();
    frame.set("rotated", PlistValue::makeBoolean(false));
    frame.set("size", PlistValue::makeString("{4,2}"));
    PlistValue root = PlistValue::makeDict();
    root.set("frame", std::move(frame));
    root.set("format", PlistValue::makeInteger(2));
    root.set("scales", array({PlistValue::makeReal(0.5), PlistValue::makeBoolean(true)}));
    // The whole text is compared, down to the newline at its end. The root stands unindented
    // inside the plist element, and each dictionary or array below it adds four spaces.
    EXPECT_EQ(PropertyList::toXml(root),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "    <key>frame</key>\n"
              "    <dict>\n"
              "        <key>rotated</key>\n"
              "        <false/>\n"
              "        <key>size</key>\n"
              "        <string>{4,2}</string>\n"
              "    </dict>\n"
              "    <key>format</key>\n"
              "    <integer>2</integer>\n"
              "    <key>scales</key>\n"
              "    <array>\n"
              "        <real>0.5</real>\n"
              "        <true/>\n"
              "    </array>\n"
              "</dict>\n"
              "</plist>\n");
}

// A null has no element: written inside a tree it is left out, as a root it leaves a document that
// reads back as null, the same value it was written from.
TEST_F(PlistWrite, NullValuesAreLeftOut) {
    PlistValue root = PlistValue::makeDict();
    root.set("before", PlistValue::makeInteger(1));
    // The key goes along with its null, since a key without a value would make the document
    // unreadable.
    root.set("gone", PlistValue());
    root.set("list", array({PlistValue(), PlistValue::makeString("kept")}));
    PlistValue back = PropertyList::parse(PropertyList::toXml(root), "nulls");
    EXPECT_EQ(back.keys(), (std::vector<std::string>{"before", "list"}));
    // In an array the items after a null move up, so "kept" comes back at index 0 although it was
    // written from index 1.
    ASSERT_EQ(back["list"].size(), 1u);
    EXPECT_EQ(back["list"].items()[0].asString(), "kept");

    LogCapture log;
    EXPECT_TRUE(PropertyList::parse(PropertyList::toXml(PlistValue()), "null root").isNull());
    // The line comes from parsing: an empty plist element counts as a broken document, though null
    // is the right value here.
    EXPECT_EQ(log.lines.size(), 1u);
}

class PropertyListFiles : public SpriteAssets {};

TEST_F(PropertyListFiles, TextDictionaryHoldsEveryTextUnderItsKey) {
    // The map sorts its keys, so this says nothing of the order in the file. The text under
    // two_lines keeps its backslash and n as two characters.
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
        // A failed read gives an empty dictionary and not a null, so callers can look up keys or
        // loop over it without a check. Both reads share one capture, so only the presence of a
        // message is asked for.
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
    // Counted before the next read, so the line belongs to readDictionary.
    EXPECT_EQ(log.lines.size(), 1u);
    // The same file is well formed: readFile returns its array, so it is readDictionary that turns
    // down the kind of root.
    EXPECT_TRUE(PropertyList::readFile(path).isArray());
}

}  // namespace
}  // namespace tern::testing
