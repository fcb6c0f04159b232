// The runner's --start-x: a number of points, 0 or more; anything else stops the runner with a message.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hosts/runner/HostOptions.h"

namespace {

// args holds the words after the program name. startX is compared only for accepted cases, where
// an empty optional means the option was not given, so the parser must keep "absent" apart from an
// explicit 0.
struct StartXCase {
    std::vector<std::string> args;
    bool accepted;
    std::optional<double> startX;
};

TEST(StartXOption, TakesAWholeOrFractionalDistanceAndRejectsTheRest) {
    const StartXCase cases[] = {
        {{"--start-x", "300000"}, true, 300000.0},
        {{"--start-x", "20000000"}, true, 20000000.0},
        {{"--start-x", "0"}, true, 0.0},
        {{"--start-x", "1234.5"}, true, 1234.5},
        {{}, true, std::nullopt},
        {{"--start-x", "-1"}, false, std::nullopt},
        {{"--start-x", "far"}, false, std::nullopt},
        {{"--start-x", "12x"}, false, std::nullopt},
        {{"--start-x", ""}, false, std::nullopt},
        {{"--start-x", "inf"}, false, std::nullopt},
        {{"--start-x", "nan"}, false, std::nullopt},
        {{"--start-x"}, false, std::nullopt},
    };
    for (const StartXCase& c : cases) {
        std::vector<std::string> words = {"runner"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        // parse takes argv in the style of main, so the pointers go into the strings of words.
        // They are collected only after words is complete, because a later insert could move the
        // strings and leave the pointers dangling.
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        HostOptions options;
        std::string error;
        // The option without a value gives just two words, so index 2 may be read only when there
        // are more.
        std::string line = words.size() > 2 ? words[2] : "(none)";
        SCOPED_TRACE(line);
        EXPECT_EQ(options.parse(static_cast<int>(argv.size()), argv.data(), error), c.accepted);
        EXPECT_EQ(error.empty(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(options.startX, c.startX);
        } else {
            EXPECT_NE(error.find("--start-x"), std::string::npos) << error;
        }
    }
}

}  // namespace
