/*
 * Starts a ranking server as a child process when a local URL has none, and ends it again.
 * ensureRunning parses the URL, probes the port and only then spawns; start keeps probing until
 * the child accepts a connection, exits or runs out of time. pid_ carries the ownership: it stays
 * 0 when a server was already answering, so stop leaves that one alone.
 */
#include "hosts/runner/LocalRankingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "hosts/runner/InstallLayout.h"

LocalRankingServer::LocalRankingServer(std::string binary, std::string database)
    : binary_(std::move(binary)), database_(std::move(database)) {}

LocalRankingServer::~LocalRankingServer() {
    stop();
}

std::string LocalRankingServer::binaryBesideRunner() {
    return InstallLayout::ofRunningProgram().rankingServer();
}

bool LocalRankingServer::parseLocalUrl(const std::string& url, std::string& host, int& port) {
    const std::string scheme = "http://";
    if (url.rfind(scheme, 0) != 0) return false;
    std::string authority = url.substr(scheme.size());
    authority = authority.substr(0, authority.find('/'));
    const size_t colon = authority.rfind(':');
    const std::string name = authority.substr(0, colon);
    if (name != "127.0.0.1" && name != "localhost") return false;
    int value = 80;
    if (colon != std::string::npos) {
        const std::string digits = authority.substr(colon + 1);
        // At most five digits keep stoi within int; 70000 gets through here and falls to the range
        // check below.
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::stoi(digits);
    }
    if (value < 1 || value > 65535) return false;
    host = "127.0.0.1";
    port = value;
    return true;
}

bool LocalRankingServer::answers(const std::string& host, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::inet_pton(AF_INET, host.c_str(), &address.sin_addr) == 1 &&
                    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

bool LocalRankingServer::ensureRunning(const std::string& baseUrl) {
    std::string host;
    int port = 0;
    if (!parseLocalUrl(baseUrl, host, port)) return false;
    if (answers(host, port)) return true;
    if (::access(binary_.c_str(), X_OK) != 0) {
        tern::log(tern::LogLevel::Warning, "ranking: no ranking server answers at %s and %s is missing",
                  baseUrl.c_str(), binary_.c_str());
        return false;
    }
    return start(host, port);
}

bool LocalRankingServer::start(const std::string& host, int port) {
    std::vector<std::string> arguments = {binary_, "--listen", host + ":" + std::to_string(port), "--db",
                                          database_};
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // argv points into the strings of arguments, so that vector must not change before the spawn.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, binary_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        pid_ = 0;
        tern::log(tern::LogLevel::Warning, "ranking: cannot start %s", binary_.c_str());
        return false;
    }
    // 300 tries with 10 ms between them give the child about 3 seconds.
    for (int attempt = 0; attempt < 300; ++attempt) {
        if (answers(host, port)) {
            tern::log("ranking: started a local ranking server on %s:%d", host.c_str(), port);
            return true;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // waitpid has reaped the child here, so its number may be reused; clearing it keeps
            // stop from signalling another process.
            pid_ = 0;
            tern::log(tern::LogLevel::Warning, "ranking: the local ranking server exited at start");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    tern::log(tern::LogLevel::Warning, "ranking: the local ranking server did not answer in time");
    stop();
    return false;
}

void LocalRankingServer::stop() {
    // kill with a pid of 0 would signal the runner's own process group.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
}
