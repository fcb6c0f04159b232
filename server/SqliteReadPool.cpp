/*
 * Lends read-only SQLite connections to lookups. A lease takes an idle connection or opens one,
 * prepares statements on it on demand and returns it when destroyed. The mutex covers only the
 * idle list, so a slow open delays no other thread.
 */
#include "server/SqliteReadPool.h"

#include <sqlite3.h>

#include <cstdio>

namespace ranking {

SqliteReadPool::Connection::~Connection() {
    // Statements go first: sqlite3_close fails with SQLITE_BUSY while one is left, and the
    // connection would leak.
    for (auto& entry : statements) sqlite3_finalize(entry.second);
    sqlite3_close(db);
}

std::unique_ptr<SqliteReadPool::Connection> SqliteReadPool::acquire() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<Connection> connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
    }
    auto connection = std::make_unique<Connection>();
    // NOMUTEX drops SQLite's own locking, so one thread at a time may use a connection; taking it
    // out of idle_ ensures that.
    if (sqlite3_open_v2(path_.c_str(), &connection->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "ranking-server: cannot open a reading connection to %s: %s\n", path_.c_str(),
                     connection->db ? sqlite3_errmsg(connection->db) : "out of memory");
        // A failed open usually still yields a handle that needs closing.
        sqlite3_close(connection->db);
        connection->db = nullptr;
    } else {
        sqlite3_busy_timeout(connection->db, 5000);
    }
    return connection;
}

// A connection that failed to open is not kept, so the next lookup tries again.
void SqliteReadPool::giveBack(std::unique_ptr<Connection> connection) {
    if (!connection->db) return;
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(connection));
}

// Looks up by the pointer, not the text, so a buffer reused for other SQL would get the old
// statement.
sqlite3_stmt* SqliteReadPool::Lease::prepared(const char* sql) {
    if (!connection_->db) return nullptr;
    auto found = connection_->statements.find(sql);
    if (found != connection_->statements.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(connection_->db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        std::fprintf(stderr, "ranking-server: cannot prepare a statement: %s\n",
                     sqlite3_errmsg(connection_->db));
        sqlite3_finalize(statement);
        return nullptr;
    }
    connection_->statements[sql] = statement;
    return statement;
}

}  // namespace ranking
