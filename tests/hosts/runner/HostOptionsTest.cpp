// The runner's command line as checks and tools drive it: every option reaches its field, and a bad
// value stops the runner with a message naming the option instead of running with a guess.
#include "hosts/runner/HostOptions.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

// The outcome of one command line: what parse() returned, the options it filled and the message it
// left. Each run gets its own HostOptions, so a field that no argument sets still holds its
// default.
struct Parsed {
    bool ok = false;
    HostOptions options;
    std::string error;
};

// Runs HostOptions::parse() the way main() would. The arguments are taken by value because the
// program's name has to go in front of them and the parser wants writable char pointers.
Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "runner");
    // These pointers reach into the strings of `args`, so the name must be inserted before this
    // loop: a later insertion could move the strings and leave the pointers dangling.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    Parsed parsed;
    // The count includes the program's name, and no null pointer follows the last argument, so the
    // count alone marks the end.
    parsed.ok = parsed.options.parse(static_cast<int>(argv.size()), argv.data(), parsed.error);
    return parsed;
}

TEST(HostOptionsTest, WithoutOptionsTheGameRunsInAWindowUntilItEnds) {
    Parsed p = parse({});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.autoplay);
    EXPECT_FALSE(p.options.help);
    // -1 stands for no limit. It cannot be confused with a typed value: 0 is a valid count, and a
    // typed -1 is refused.
    EXPECT_EQ(p.options.frames, -1);
    // The seed is optional rather than marked by a special number, since negative seeds such as -7
    // are valid too.
    EXPECT_FALSE(p.options.seed.has_value());
    EXPECT_EQ(p.options.scene, "");
    EXPECT_EQ(p.options.width, 800);
    EXPECT_EQ(p.options.height, 480);
}

TEST(HostOptionsTest, EveryOptionReachesItsField) {
    // Flags and options with values are mixed, so a flag that swallowed its neighbour, or an
    // option that failed to consume its value, would upset what follows.
    Parsed p =
        parse({"--headless", "--frames",  "600",          "--seed",     "-7",         "--script", "in.txt",
               "--dump",     "tree.json", "--screenshot", "last.png",   "--data-dir", "/d",       "--assets",
               "/a",         "--scene",   "gallery",      "--autoplay", "--size",     "1024x600"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_TRUE(p.options.autoplay);
    EXPECT_EQ(p.options.frames, 600);
    // The argument after --seed is its value even though it begins with a dash.
    EXPECT_EQ(p.options.seed, -7);
    EXPECT_EQ(p.options.script, "in.txt");
    EXPECT_EQ(p.options.dump, "tree.json");
    EXPECT_EQ(p.options.screenshot, "last.png");
    EXPECT_EQ(p.options.dataDir, "/d");
    EXPECT_EQ(p.options.assets, "/a");
    EXPECT_EQ(p.options.scene, "gallery");
    EXPECT_EQ(p.options.width, 1024);
    EXPECT_EQ(p.options.height, 600);
}

// The autoplay plays the game as a player, from the logo, unless a scene is named.
TEST(HostOptionsTest, TheAutoplayPlaysAsAPersonOnlyWhenAskedTo) {
    EXPECT_EQ(parse({"--autoplay"}).options.personJitter, 0);
    // The jitter comes before --autoplay here, so whether the two belong together can only be
    // judged once the whole line has been read.
    Parsed p = parse({"--person-jitter", "4", "--autoplay"});
    EXPECT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.personJitter, 4);
    // Zero asks for nothing special and passes alone, while 4 without --autoplay is refused in the
    // table of bad values.
    EXPECT_TRUE(parse({"--person-jitter", "0"}).ok) << "0 is the exact autoplay, with or without it";
}

TEST(HostOptionsTest, AutoplayStartsAtTheLogoUnlessASceneIsNamed) {
    EXPECT_EQ(parse({"--autoplay"}).options.scene, "");
    // The scene is named first, so --autoplay must leave a scene that is already set alone.
    EXPECT_EQ(parse({"--scene", "tutorial", "--autoplay"}).options.scene, "tutorial");
    EXPECT_EQ(parse({"--scene", "demo"}).options.scene, "demo");
}

TEST(HostOptionsTest, EdgeValuesThatAreStillGood) {
    struct Case {
        std::vector<std::string> args;
        long frames;
        int width;
        int height;
    };
    // A repeated option is no error and the last one wins: 5 then 9 gives 9 frames. The rows with
    // only a size expect -1 frames, and those with only frames expect 800 by 480, so setting one
    // leaves the other at its default.
    const Case cases[] = {
        {{"--frames", "0"}, 0, 800, 480},
        {{"--frames", "216000"}, 216000, 800, 480},
        {{"--size", "1x1"}, -1, 1, 1},
        {{"--size", "2560x1440"}, -1, 2560, 1440},
        {{"--frames", "5", "--frames", "9"}, 9, 800, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        Parsed p = parse(c.args);
        // Stops the whole test at the first refused row, since the fields of a failed parse would
        // say nothing useful.
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.options.frames, c.frames);
        EXPECT_EQ(p.options.width, c.width);
        EXPECT_EQ(p.options.height, c.height);
    }
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"-h"}).options.help);
}

TEST(HostOptionsTest, BadValuesAreRefusedWithAMessageNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The messages are compared whole. A missing value and an empty one differ: --frames at the
    // end "needs a value", while --frames with "" is told that '' is no whole number. Several rows
    // sit just past a limit: bonus 10 and 112 follow the accepted 9 and 111, jitter 61 follows 60,
    // and 29 February is refused for 2026, which is no leap year. In the last row --headless takes
    // no value, so 600 is read as an option of its own.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "--frames needs a whole number, got '-1'"},
        {{"--frames", "ten"}, "--frames needs a whole number, got 'ten'"},
        {{"--frames", "10x"}, "--frames needs a whole number, got '10x'"},
        {{"--frames", ""}, "--frames needs a whole number, got ''"},
        {{"--frames", "1.5"}, "--frames needs a whole number, got '1.5'"},
        {{"--seed", "abc"}, "--seed needs a whole number, got 'abc'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--size"}, "--size needs a value"},
        {{"--size", ""}, "--size needs WIDTHxHEIGHT, got ''"},
        {{"--size", "800"}, "--size needs WIDTHxHEIGHT, got '800'"},
        {{"--size", "x480"}, "--size needs WIDTHxHEIGHT, got 'x480'"},
        {{"--size", "800x"}, "--size needs WIDTHxHEIGHT, got '800x'"},
        {{"--size", "0x480"}, "--size needs WIDTHxHEIGHT, got '0x480'"},
        {{"--size", "800x0"}, "--size needs WIDTHxHEIGHT, got '800x0'"},
        {{"--size", "-800x480"}, "--size needs WIDTHxHEIGHT, got '-800x480'"},
        {{"--size", "800x-480"}, "--size needs WIDTHxHEIGHT, got '800x-480'"},
        {{"--size", "800x480junk"}, "--size needs WIDTHxHEIGHT, got '800x480junk'"},
        {{"--script"}, "--script needs a value"},
        {{"--dump"}, "--dump needs a value"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--assets"}, "--assets needs a value"},
        {{"--scene"}, "--scene needs a value"},
        {{"--bonus"}, "--bonus needs a value"},
        {{"--bonus", "ten"}, "--bonus needs the id of a random bonus, got 'ten'"},
        {{"--bonus", "10"}, "--bonus needs the id of a random bonus, got '10'"},
        {{"--bonus", "-1"}, "--bonus needs the id of a random bonus, got '-1'"},
        {{"--bonus", "112"}, "--bonus needs the id of a random bonus, got '112'"},
        {{"--clock"}, "--clock needs a value"},
        {{"--clock", "2026-12-26"}, "--clock needs a local time \"YYYY-MM-DD hh:mm:ss\", got '2026-12-26'"},
        {{"--clock", "2026-02-29 10:00:00"},
         "--clock needs a local time \"YYYY-MM-DD hh:mm:ss\", got '2026-02-29 10:00:00'"},
        {{"--clock", "2026-13-01 10:00:00"},
         "--clock needs a local time \"YYYY-MM-DD hh:mm:ss\", got '2026-13-01 10:00:00'"},
        {{"--clock", "2026-12-26 24:00:00"},
         "--clock needs a local time \"YYYY-MM-DD hh:mm:ss\", got '2026-12-26 24:00:00'"},
        {{"--clock", "2026-12-26 10:00:00 "},
         "--clock needs a local time \"YYYY-MM-DD hh:mm:ss\", got '2026-12-26 10:00:00 '"},
        {{"--autoplay", "--person-jitter"}, "--person-jitter needs a value"},
        {{"--autoplay", "--person-jitter", "-1"},
         "--person-jitter needs a number of frames from 0 to 60, got '-1'"},
        {{"--autoplay", "--person-jitter", "61"},
         "--person-jitter needs a number of frames from 0 to 60, got '61'"},
        {{"--autoplay", "--person-jitter", "4.5"},
         "--person-jitter needs a number of frames from 0 to 60, got '4.5'"},
        {{"--person-jitter", "4"}, "--person-jitter is a way for the autoplay to play: it needs --autoplay"},
        {{"--headles"}, "unknown option '--headles'"},
        {{"frames"}, "unknown option 'frames'"},
        {{"--headless", "600"}, "unknown option '600'"},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Joins the row's arguments into one line for the trace, so that a failure shows the
        // command that caused it.
        for (const std::string& arg : c.args) shown += " " + arg;
        SCOPED_TRACE(shown);
        Parsed p = parse(c.args);
        // These are EXPECTs, so one wrong row does not hide the rows after it.
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.error, c.error);
    }
}

// A bonus of either table becomes the profile's bonus, set after any earlier --profile-set of it.
TEST(HostOptionsTest, ABonusOfEitherTableIsStoredAsTheProfilesBonus) {
    for (const char* id : {"0", "5", "9", "100", "111"}) {
        Parsed p = parse({"--profile-set", "randomId=3", "--bonus", id});
        ASSERT_TRUE(p.ok) << p.error;
        // --bonus adds an entry and does not replace the earlier one: randomId=3 stays first and
        // the bonus comes last, which is why back() is examined.
        ASSERT_EQ(p.options.profileSets.size(), 2u);
        EXPECT_EQ(p.options.profileSets.back().key, "randomId");
        // The value is kept as the text that was typed, not as a number.
        EXPECT_EQ(p.options.profileSets.back().value, id);
    }
}

// The clock is the local time named, leap days included.
TEST(HostOptionsTest, AClockIsALocalTime) {
    // The samples take in the last second of a leap day and the first second of a year, where an
    // error of one second or one day would change the date.
    for (const char* text : {"2026-12-26 10:00:00", "2028-02-29 23:59:59", "2027-01-01 00:00:00"}) {
        Parsed p = parse({"--clock", text});
        ASSERT_TRUE(p.ok) << p.error;
        ASSERT_TRUE(p.options.clock.has_value());
        // Turning the stored time back into local fields and printing it in the option's own
        // format makes the check independent of the machine's time zone. A clock read as UTC would
        // come out shifted wherever local time differs from UTC.
        std::tm local{};
        localtime_r(&*p.options.clock, &local);
        char shown[32];
        std::strftime(shown, sizeof shown, "%Y-%m-%d %H:%M:%S", &local);
        EXPECT_STREQ(shown, text);
    }
}

TEST(HostOptionsTest, UsageNamesEveryOption) {
    // usage() is called without an object, and each name only has to occur somewhere in its text,
    // so wording and layout may change freely.
    const std::string usage = HostOptions::usage();
    for (const char* option :
         {"--headless", "--frames", "--seed", "--script", "--dump", "--screenshot", "--data-dir", "--assets",
          "--scene", "--autoplay", "--size", "--bonus", "--clock"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
