// ranking-server: the weekly ranking service the game's ranking client talks to.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>

#include "server/RankingHttpServer.h"
#include "server/RedisRankingStore.h"
#include "server/ServerOptions.h"
#include "server/SignalStopper.h"
#include "server/SqliteRankingStore.h"

namespace {

// A non-empty Redis host selects the Redis store, and the database path is then not used. Without
// one the SQLite store opens a file.
std::unique_ptr<ranking::RankingStore> makeStore(const ranking::ServerOptions& options) {
    if (!options.redisHost.empty())
        return std::make_unique<ranking::RedisRankingStore>(options.redisHost, options.redisPort);
    return std::make_unique<ranking::SqliteRankingStore>(options.dbPath);
}

// When the now option parses as a time, the clock stands still at that moment, held by value so
// that it outlives this call. Otherwise each call reads the local time.
ranking::RankingService::Clock makeClock(const ranking::ServerOptions& options) {
    ranking::CivilTime fixed;
    if (ranking::RankCalendar::parse(options.now, fixed)) return [fixed] { return fixed; };
    return [] { return ranking::RankCalendar::localNow(); };
}

// The connection table holds up to HttpLimits::maxConnections sockets; the usual soft limit of 1024
// descriptors would be reached first.
void raiseDescriptorLimit() {
    rlimit limit{};
    // Nothing to do when the limit cannot be read or already stands at the hard limit. A process
    // may raise its soft limit that far without privileges.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

int main(int argc, char** argv) {
    ranking::ServerOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "ranking-server: %s\n%s\n", error.c_str(), ranking::ServerOptions::usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", ranking::ServerOptions::usage());
        return 0;
    }
    // Blocked before the service and server are built, because a new thread inherits the mask of
    // the one that creates it. The stopper receives the same set.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the peer has closed now fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
    raiseDescriptorLimit();

    std::unique_ptr<ranking::RankingStore> store = makeStore(options);
    if (!store->open()) return 1;
    ranking::ClientLimits limits;
    limits.accountsPerHour = options.accountsPerHour;
    limits.updatesPerSecond = options.updatesPerSecond;
    ranking::RankingService service(*store, makeClock(options), limits);
    ranking::RankingHttpServer server(service);
    if (!server.bind(options.host, options.port)) {
        std::fprintf(stderr, "ranking-server: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    std::fprintf(stderr, "ranking-server: listening on %s:%d (%s store)\n", options.host.c_str(),
                 server.port(), options.redisHost.empty() ? "SQLite" : "Redis");
    // Declared last, so it is destroyed before the server it refers to.
    const ranking::SignalStopper stopper(server, signals);
    return server.run() ? 0 : 1;
}
