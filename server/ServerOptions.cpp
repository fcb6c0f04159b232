/*
 * Turns the command line into settings, checking each value's form before storing it. parse()
 * works from left to right over the defaults, so a repeated option takes its last value, and
 * options ahead of a bad one have already been applied when it returns false.
 */
#include "server/ServerOptions.h"

#include "server/RankCalendar.h"

namespace ranking {

// Splits at the last colon, so "[::1]:7004" gives the host "[::1]". host and port are written only
// once everything has been checked.
bool ServerOptions::splitAddress(const std::string& text, std::string& host, int& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string digits = text.substr(colon + 1);
    // At most five digits, so stoi cannot overflow; 99999 gets past this line and is refused by
    // the range check.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int value = std::stoi(digits);
    if (value > 65535) return false;
    host = text.substr(0, colon);
    port = value;
    return true;
}

namespace {

// A whole number from 0 to a billion.
bool countOf(const std::string& text, int& out) {
    // Ten digits can exceed an int but always fit a long long, so the limit is checked before
    // narrowing. Signs and spaces are refused.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long long value = std::stoll(text);
    if (value > 1000000000) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

// The defaults in this text are written by hand and must be changed together with the initialisers
// in ServerOptions.
const char* ServerOptions::usage() {
    return "usage: ranking-server [--listen ADDR:PORT] [--db FILE | --redis HOST:PORT]\n"
           "                      [--accounts-per-hour N] [--updates-per-second N]\n"
           "                      [--now \"YYYY-MM-DD hh:mm:ss\"] [--help]\n"
           "  --listen ADDR:PORT       where to serve (default 127.0.0.1:7004); /healthz and /metrics too\n"
           "  --db FILE                the SQLite database (default ranking.db)\n"
           "  --redis HOST:PORT        keep the boards in Redis instead\n"
           "  --accounts-per-hour N    new accounts one client address may be given an hour (default 20;\n"
           "                           0 lifts the limit)\n"
           "  --updates-per-second N   updates one account may send a second (default 5; 0 lifts it)\n"
           "  --now TIME               a fixed clock, for tests\n"
           "  --help                   print this and exit";
}

bool ServerOptions::parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Ends the parsing with success and leaves later arguments unchecked, so the caller has to
        // look at help before using the rest.
        if (option == "--help" || option == "-h") {
            help = true;
            return true;
        }
        if (i + 1 >= argc) {
            error = "missing value for " + option;
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--db --help" names a
        // database file "--help".
        const std::string value = argv[++i];
        CivilTime fixed;
        // Each test matches the name and converts the value together, so a known option with a bad
        // value falls through to the same error as an unknown one.
        if (option == "--listen" && splitAddress(value, host, port)) continue;
        if (option == "--redis" && splitAddress(value, redisHost, redisPort)) continue;
        if (option == "--db" && !value.empty()) {
            dbPath = value;
            continue;
        }
        if (option == "--accounts-per-hour" && countOf(value, accountsPerHour)) continue;
        if (option == "--updates-per-second" && countOf(value, updatesPerSecond)) continue;
        // The parsed time serves only as a check; the text itself is kept.
        if (option == "--now" && RankCalendar::parse(value, fixed)) {
            now = value;
            continue;
        }
        error = "bad option or value: " + option + " " + value;
        return false;
    }
    return true;
}

}  // namespace ranking
