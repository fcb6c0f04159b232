/*
 * Checks that JSON from a server can be read without testing every step: broken text, missing
 * members and values of the wrong kind all end in the caller's default. Parsing gives a value,
 * indexing gives further values, and the as-methods turn the last one into a plain type. A failed
 * parse or lookup gives a value that can still be indexed and read, so a long chain needs no
 * checks in between. The tests also fix which texts count as numbers, and that a value stays
 * readable after its document is gone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/network/Json.h"

namespace {

using tern::Json;

TEST(JsonTest, BrokenTextGivesAnInvalidValueAndALogLine) {
    std::vector<std::string> logged;
    tern::setLogSink([&](tern::LogLevel, const std::string& message) { logged.push_back(message); });
    // The texts with NULs inside are built with an explicit length, since a plain literal would
    // end at the first NUL. Cut there, the 15 bytes of two objects with a NUL between them would
    // shrink to the first 7, which are valid JSON, and the case would test nothing.
    const std::vector<std::string> broken = {"",
                                             "{",
                                             "{\"rank\":[1,2}",
                                             "<html>502 Bad Gateway</html>",
                                             "{\"a\":1} trailing",
                                             "\xff\xfe",
                                             "[1,2,]",
                                             std::string("{\"a\":1}\0{\"b\":2}", 15),
                                             std::string("[1]\0", 4),
                                             std::string("\0", 1),
                                             std::string("[\"a\0b\"]", 7)};
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        Json value = Json::parse(text);
        EXPECT_FALSE(value.isValid());
        EXPECT_FALSE(value.isObject());
        EXPECT_EQ(value.size(), 0u);
        EXPECT_FALSE(value["rank"].isValid());
        EXPECT_EQ(value["rank"][0]["index"].asInt(-1), -1);
    }
    // The sink writes to a local list, so it is taken out before that list goes away.
    tern::setLogSink(nullptr);
    // Exactly one line for each broken text: the lookups made on the invalid values above must not
    // log anything.
    EXPECT_EQ(logged.size(), broken.size());
}

TEST(JsonTest, MissingMembersAndIndexesReadAsDefaults) {
    Json reply = Json::parse(R"({"rank":[{"node":1001}],"date":"2014-05-03","empty":null,"list":[]})");
    ASSERT_TRUE(reply.isObject());
    // The member holding null counts as one of the four and is reported as present, yet below it
    // reads as a default just like an absent one.
    EXPECT_EQ(reply.size(), 4u);
    EXPECT_TRUE(reply.has("empty"));
    EXPECT_FALSE(reply.has("absent"));
    struct Case {
        const char* what;
        Json value;
    };
    // Each entry goes wrong in its own way, including an index on an object and a key on an array.
    // The null key is cast so that it picks the text overload and not the index one.
    const Case absent[] = {
        {"absent key", reply["absent"]},
        {"index past the end", reply["rank"][1]},
        {"negative index", reply["rank"][-1]},
        {"key of an array", reply["rank"]["node"]},
        {"index of an object", reply[0]},
        {"index of a text", reply["date"][0]},
        {"deep chain", reply["absent"]["more"][3]["x"]},
        {"null member", reply["empty"]},
        {"null key", reply[static_cast<const char*>(nullptr)]},
    };
    for (const Case& c : absent) {
        SCOPED_TRACE(c.what);
        // The defaults differ from 0, empty and false, so a method that ignored its default would
        // be caught.
        EXPECT_EQ(c.value.asInt(7), 7);
        EXPECT_EQ(c.value.asDouble(1.5), 1.5);
        EXPECT_EQ(c.value.asString("none"), "none");
        EXPECT_TRUE(c.value.asBool(true));
        EXPECT_FALSE(c.value.isArray());
        EXPECT_EQ(c.value.size(), 0u);
    }
    EXPECT_TRUE(reply["list"].isArray());
    EXPECT_EQ(reply["list"].size(), 0u);
    EXPECT_EQ(reply["rank"][0]["node"].asInt(), 1001);
}

TEST(JsonTest, ScalarsReadAcrossKindsWhereARepliesMightSendThem) {
    Json row = Json::parse(R"({
        "int": 12, "negative": -3, "float": 2.75, "text_int": "12", "spaced": " 42 ", "text_float": "3.5",
        "text_negative": "-8", "plus": "+5", "garbage": "12abc", "hex": "0x10", "word": "abc", "blank": "",
        "yes": true, "no": false, "one": "1", "huge": 1e300, "big_text": "99999999999",
        "big_int": 9007199254740993, "nick": "名前", "obj": {"a": 1}, "arr": [1]
    })");
    ASSERT_TRUE(row.isObject());
    // Text gives a number only if all of it is one, apart from spaces around it: " 42 " reads as
    // 42, but "12abc" and "0x10" give the default. Fractions are cut off, so 2.75 reads as 2, and
    // a number too large for an int, such as 1e300, gives the default, not a clipped value. JSON
    // true and false do not read as numbers. As a bool, the text "1" is true, but "12" falls back
    // to the default.
    struct Case {
        const char* key;
        int asInt;
        double asDouble;
        std::string asString;
        bool asBool;
    };
    // Defaults used: asInt -1, asDouble -0.5, asString "?", asBool false / true checked separately.
    const Case cases[] = {
        {"int", 12, 12, "12", true},
        {"negative", -3, -3, "-3", true},
        {"float", 2, 2.75, "2.75", true},
        {"text_int", 12, 12, "12", false},
        {"spaced", 42, 42, " 42 ", false},
        {"text_float", 3, 3.5, "3.5", false},
        {"text_negative", -8, -8, "-8", false},
        {"plus", 5, 5, "+5", false},
        {"garbage", -1, -0.5, "12abc", false},
        {"hex", -1, -0.5, "0x10", false},
        {"word", -1, -0.5, "abc", false},
        {"blank", -1, -0.5, "", false},
        {"yes", -1, -0.5, "true", true},
        {"no", -1, -0.5, "false", false},
        {"one", 1, 1, "1", true},
        {"huge", -1, 1e300, "1e+300", true},
        {"big_text", -1, 99999999999.0, "99999999999", false},
        {"nick", -1, -0.5, "名前", false},
        {"obj", -1, -0.5, "?", false},
        {"arr", -1, -0.5, "?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(row[c.key].asInt(-1), c.asInt);
        EXPECT_EQ(row[c.key].asDouble(-0.5), c.asDouble);
        EXPECT_EQ(row[c.key].asString("?"), c.asString);
        EXPECT_EQ(row[c.key].asBool(false), c.asBool);
    }
    // This is 2^53 + 1, the first whole number a double cannot hold; going through one would give
    // 9007199254740992.
    EXPECT_EQ(row["big_int"].asInt64(), 9007199254740993LL) << "no rounding through double";
    EXPECT_EQ(row["big_text"].asInt64(), 99999999999LL);
    // The table reads bools with a default of false, which looks the same as a real false. Asking
    // again with true shows that this text falls back to the default.
    EXPECT_TRUE(row["word"].asBool(true));
    EXPECT_EQ(row["obj"].size(), 1u);
    EXPECT_EQ(row["arr"].size(), 1u);
}

TEST(JsonTest, ValuesOutliveTheDocumentTheyCameFrom) {
    // Declared outside the block so that it outlives the parsed reply. The element must keep its
    // data alive by itself, or the reads below would use freed memory.
    Json row;
    {
        Json reply = Json::parse(R"({"rank_2":[{"index":1,"nick":"first"},{"index":2,"nick":"second"}]})");
        row = reply["rank_2"][1];
    }
    EXPECT_EQ(row["index"].asInt(), 2);
    EXPECT_EQ(row["nick"].asString(), "second");
}

}  // namespace
