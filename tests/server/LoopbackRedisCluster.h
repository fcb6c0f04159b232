#pragma once
// A three-node Redis Cluster on free loopback ports for a test, each node with its own folder, made by
// redis-cli --cluster create and stopped at the end. Nothing goes through a shell.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/LoopbackProcess.h"
#include "tests/server/RawRedis.h"

namespace testsupport {

// What the program wrote on standard output, or empty when it did not exit with status 0.
inline std::string programOutput(const std::string& program, const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while (spawned && (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, got);
    ::close(pipeEnds[0]);
    int status = 0;
    if (!spawned || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::string();
    return output;
}

class LoopbackRedisCluster {
public:
    static constexpr int kNodes = 3;

    // Starts the nodes in folders under `dir`, joins them (slots split evenly, in the order of
    // ports()) and waits until every node reports the cluster ready.
    bool start(const std::string& redisServer, const std::string& dir) {
        cli_ = findProgram("redis-cli");
        if (cli_.empty()) return false;
        for (int i = 0; i < kNodes; ++i) {
            const std::string folder = dir + "node" + std::to_string(i);
            std::filesystem::create_directories(folder);
            ports_[i] = freeLoopbackPort();
            int bus = freeLoopbackPort();
            while (bus == ports_[i]) bus = freeLoopbackPort();
            if (!nodes_[i].start(redisServer,
                                 {"--port",
                                  std::to_string(ports_[i]),
                                  "--cluster-port",
                                  std::to_string(bus),
                                  "--bind",
                                  "127.0.0.1",
                                  "--cluster-enabled",
                                  "yes",
                                  "--cluster-config-file",
                                  folder + "/nodes.conf",
                                  "--cluster-node-timeout",
                                  "5000",
                                  "--save",
                                  "",
                                  "--appendonly",
                                  "no",
                                  "--dir",
                                  folder,
                                  "--logfile",
                                  folder + "/redis.log"},
                                 ports_[i]))
                return false;
        }
        std::vector<std::string> create{"--cluster", "create"};
        for (int port : ports_) create.push_back("127.0.0.1:" + std::to_string(port));
        create.insert(create.end(), {"--cluster-replicas", "0", "--cluster-yes"});
        if (programOutput(cli_, create).empty()) return false;
        return waitUntilReady();
    }

    const std::array<int, kNodes>& ports() const { return ports_; }

    // The port of the node that serves the key's slot now.
    int ownerOf(const std::string& key) const {
        for (int port : ports_)
            if (rawRedisCommand(port, {"EXISTS", key}).rfind(':', 0) == 0) return port;
        return 0;
    }
    std::string nodeId(int port) const {
        std::string id = cli("CLUSTER", port, {"MYID"});
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
        return id;
    }
    // Moves `slot` and the slots below it of the node on port `from` to the node on port `to`, with
    // redis-cli --cluster reshard (it takes a node's slots from its lowest). Only once: it counts on
    // the split of a fresh cluster (0-5460, 5461-10922, 10923-16383 in the order of ports()).
    bool reshard(int slot, int from, int to) {
        static constexpr std::array<int, kNodes> kFirstSlots = {0, 5461, 10923};
        int first = 0;
        for (int i = 0; i < kNodes; ++i)
            if (ports_[i] == from) first = kFirstSlots[i];
        const std::vector<std::string> arguments = {
            "--cluster",      "reshard",         "127.0.0.1:" + std::to_string(from),
            "--cluster-from", nodeId(from),      "--cluster-to",
            nodeId(to),       "--cluster-slots", std::to_string(slot - first + 1),
            "--cluster-yes"};
        return !programOutput(cli_, arguments).empty() && waitUntilReady();
    }

private:
    std::string cli(const std::string& command, int port, std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"-p", std::to_string(port), command});
        return programOutput(cli_, arguments);
    }
    bool waitUntilReady() const {
        for (int attempt = 0; attempt < 300; ++attempt) {
            bool ready = true;
            for (int port : ports_)
                ready = ready && cli("CLUSTER", port, {"INFO"}).find("cluster_state:ok") != std::string::npos;
            if (ready) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    std::string cli_;
    std::array<int, kNodes> ports_{};
    std::array<LoopbackProcess, kNodes> nodes_;
};

}  // namespace testsupport
