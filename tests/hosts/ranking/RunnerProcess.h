#pragma once
// The built runner as a player's launch of the game: one process with its own options, its output kept
// in a file, waited for, and its JSON line read back. Nothing goes through a shell.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace rankingtest {

inline const std::string kRunnerBinary = std::string(RUNNER_BINARY_DIR) + "/hosts/runner";

struct Launch {
    int exitCode = -1;
    nlohmann::json line;  // the runner's JSON line, or null when it printed none
    std::string log;      // what it wrote to stderr
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the runner to its end with `arguments`; `outputStem` names the files its output goes to.
inline Launch launchRunner(const std::vector<std::string>& arguments, const std::string& outputStem) {
    Launch launch;
    const std::string outPath = outputStem + ".out";
    const std::string errPath = outputStem + ".err";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> all{kRunnerBinary};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kRunnerBinary.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return launch;
    int status = 0;
    waitpid(pid, &status, 0);
    launch.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    launch.log = readFile(errPath);
    std::istringstream out(readFile(outPath));
    for (std::string text; std::getline(out, text);) {
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_object()) launch.line = std::move(parsed);
    }
    return launch;
}

}  // namespace rankingtest
