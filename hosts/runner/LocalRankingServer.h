#pragma once
// Gives a desktop player a working ranking out of the box: when the configured ranking server is on
// this machine and nothing answers on its port, the ranking-server built beside the runner is started
// there (its database in the game's data folder) and stopped again when this object goes away.
// Remote servers are never started or touched.

#include <sys/types.h>

#include <string>

class LocalRankingServer {
public:
    // `binary`: the ranking-server program; `database`: its SQLite file.
    LocalRankingServer(std::string binary, std::string database);
    ~LocalRankingServer();
    LocalRankingServer(const LocalRankingServer&) = delete;
    LocalRankingServer& operator=(const LocalRankingServer&) = delete;

    // True when a server answers at the URL afterwards, whether it was already running or was started.
    bool ensureRunning(const std::string& baseUrl);
    bool isOwnServer() const { return pid_ > 0; }
    void stop();

    // The ranking-server shipped with the running executable: beside it once installed, or in the
    // build tree it belongs to (build/hosts/runner -> build/server/ranking-server).
    static std::string binaryBesideRunner();
    // Host and port of an http URL on this machine (127.0.0.1, localhost); false for anything else.
    static bool parseLocalUrl(const std::string& url, std::string& host, int& port);
    static bool answers(const std::string& host, int port);

private:
    bool start(const std::string& host, int port);

    std::string binary_;
    std::string database_;
    pid_t pid_ = 0;
};
