// Every input a fuzz target once failed on, run again through the same target. A target aborts on a
// broken promise, and the sanitizer build turns memory faults and undefined behaviour into failures, so
// an input that runs to its end is one the reader handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "fuzz/support/FuzzTarget.h"

namespace {

namespace fs = std::filesystem;

const fs::path kInputs = fs::path(RUNNER_TEST_FIXTURES) / "fuzz";

std::vector<fs::path> inputsOf(const std::string& target) {
    std::vector<fs::path> inputs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kInputs / target, ec))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplayTest, EveryRecordedInputRunsThrough) {
    const fuzz::TargetFunction target = fuzz::targets().at(GetParam());
    const std::vector<fs::path> inputs = inputsOf(GetParam());
    // At least the hand-made seeds, which show that the target reaches the reader.
    ASSERT_FALSE(inputs.empty()) << "no inputs under " << (kInputs / GetParam());
    // The readers log every fault they meet; the replay is about running through, not about the lines.
    const tern::LogLevel level = tern::logLevel();
    tern::setLogLevel(tern::LogLevel::None);
    for (const fs::path& input : inputs) {
        std::fprintf(stderr, "replaying %s\n", input.c_str());
        target(contentsOf(input));
    }
    tern::setLogLevel(level);
}

// Inputs only for targets that exist: a folder named after no target is a fault of its own.
TEST(FuzzInputFolders, EachNamesATarget) {
    for (const auto& entry : fs::directory_iterator(kInputs)) {
        if (!entry.is_directory()) continue;
        EXPECT_EQ(fuzz::targets().count(entry.path().filename().string()), 1u) << entry.path();
    }
}

std::vector<std::string> targetNames() {
    std::vector<std::string> names;
    for (const auto& [name, function] : fuzz::targets()) names.push_back(name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(targetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
