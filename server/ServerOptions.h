#pragma once
// The command line of ranking-server.

#include <string>

namespace ranking {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 7004;
    std::string dbPath = "ranking.db";
    // Set by --redis: the Redis store replaces SQLite.
    std::string redisHost;
    int redisPort = 0;
    // Set by --now: a fixed clock, "YYYY-MM-DD hh:mm:ss".
    std::string now;
    // Set by --accounts-per-hour and --updates-per-second: what one client may ask (0 lifts a limit).
    int accountsPerHour = 20;
    int updatesPerSecond = 5;
    // Set by --help: print the usage and exit.
    bool help = false;

    // False with a message in `error` for an unknown option or a bad value.
    bool parse(int argc, const char* const* argv, std::string& error);
    static const char* usage();
    // "HOST:PORT" with a port of 0 to 65535.
    static bool splitAddress(const std::string& text, std::string& host, int& port);
};

}  // namespace ranking
