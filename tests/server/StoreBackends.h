#pragma once
// The storage backends as test parameters: SQLite in a temporary directory, Redis against a
// redis-server started for the test on a free loopback port, and Redis against a three-node Redis
// Cluster started the same way, the store given a node that does not serve the test week's slot.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/RankingStore.h"
#include "server/RedisRankingStore.h"
#include "server/SqliteRankingStore.h"
#include "tests/server/LoopbackProcess.h"
#include "tests/server/LoopbackRedisCluster.h"
#include "tests/support/TempDir.h"

namespace testsupport {

enum class Backend { Sqlite, Redis, RedisCluster };

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : info.param == Backend::Redis ? "Redis" : "RedisCluster";
}

// Owns the store and whatever it needs (a directory, a Redis process).
class BackendHarness {
public:
    // Null store with `skipReason` set when redis-server is not installed; a failure otherwise.
    // `week` is the week whose slot the store's node does not serve (on a cluster).
    std::unique_ptr<ranking::RankingStore> open(Backend backend, int week = 600) {
        if (backend == Backend::Sqlite) {
            auto store = std::make_unique<ranking::SqliteRankingStore>(dir_.file("ranking.db"));
            return store->open() ? std::move(store) : nullptr;
        }
        const std::string redis = findProgram("redis-server");
        if (redis.empty()) {
            skipReason =
                "redis-server is not installed (Debian package redis-server); the Redis store was not tested";
            return nullptr;
        }
        if (backend == Backend::RedisCluster) {
            cluster_ = std::make_unique<LoopbackRedisCluster>();
            if (!cluster_->start(redis, dir_.path())) return nullptr;
            const int owner = cluster_->ownerOf("board:{w" + std::to_string(week) + "}:1");
            for (int port : cluster_->ports())
                if (port != owner && redisPort_ == 0) redisPort_ = port;
            return openRedis();
        }
        const int port = freeLoopbackPort();
        if (!redis_.start(redis,
                          {"--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "",
                           "--appendonly", "no", "--dir", dir_.path(), "--logfile", dir_.file("redis.log")},
                          port))
            return nullptr;
        redisPort_ = port;
        return openRedis();
    }

    // Another store on the Redis server that open() started, as a second ranking server would have.
    std::unique_ptr<ranking::RankingStore> openRedis() {
        auto store = std::make_unique<ranking::RedisRankingStore>("127.0.0.1", redisPort_);
        return store->open() ? std::move(store) : nullptr;
    }
    // 0 until open() started a Redis server; on a cluster, the node the store was given.
    int redisPort() const { return redisPort_; }
    // Null unless open() started a cluster.
    LoopbackRedisCluster* cluster() const { return cluster_.get(); }

    std::string skipReason;

private:
    TempDir dir_;
    LoopbackProcess redis_;
    std::unique_ptr<LoopbackRedisCluster> cluster_;
    int redisPort_ = 0;
};

}  // namespace testsupport

// Opens the parameter's store into `store_`, skipping only when redis-server is missing.
#define OPEN_BACKEND_OR_SKIP(harness, store)                                                 \
    do {                                                                                     \
        (store) = (harness).open(GetParam());                                                \
        if (!(store) && !(harness).skipReason.empty()) GTEST_SKIP() << (harness).skipReason; \
        ASSERT_TRUE(store) << "the store could not be opened";                               \
    } while (0)
