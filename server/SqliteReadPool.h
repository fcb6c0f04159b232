#pragma once
// Read-only connections to the store's SQLite file, one per request thread reading at once. In WAL
// mode readers never wait for the writer, so lookups go on while an update commits. The pool grows to
// the number of threads that read at the same time and keeps its connections until it is destroyed.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ranking {

class SqliteReadPool {
public:
    explicit SqliteReadPool(std::string path) : path_(std::move(path)) {}

    // Closed with its statements when destroyed; `db` is null when the file could not be opened.
    struct Connection {
        Connection() = default;
        ~Connection();
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;

        sqlite3* db = nullptr;
        std::map<const char*, sqlite3_stmt*> statements;
    };

    // A connection borrowed for one lookup; its statements are prepared once per connection.
    class Lease {
    public:
        explicit Lease(SqliteReadPool& pool) : pool_(pool), connection_(pool.acquire()) {}
        ~Lease() { pool_.giveBack(std::move(connection_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        // Null when the connection or the statement could not be made.
        sqlite3_stmt* prepared(const char* sql);

    private:
        SqliteReadPool& pool_;
        std::unique_ptr<Connection> connection_;
    };

private:
    std::unique_ptr<Connection> acquire();
    void giveBack(std::unique_ptr<Connection> connection);

    std::string path_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace ranking
