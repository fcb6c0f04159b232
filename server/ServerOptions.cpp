/*
 * Turns the command line into settings, as pairs of an option and its value. A pair is accepted
 * only when the name matches and the value passes its check; everything else ends in one shared
 * error.
 */
#include "server/ServerOptions.h"

#include "server/RankCalendar.h"

namespace ranking {

bool ServerOptions::splitAddress(const std::string& text, std::string& host, int& port) {
    // The last colon separates the port, so "::1:7004" gives host "::1" and port 7004.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string digits = text.substr(colon + 1);
    // At most five digits keeps stoi from throwing; 99999 gets past here and fails the range
    // check.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int value = std::stoi(digits);
    if (value > 65535) return false;
    // Written only after every check, so a refused address leaves both outputs as they were.
    host = text.substr(0, colon);
    port = value;
    return true;
}

const char* ServerOptions::usage() {
    return "usage: ranking-server [--listen ADDR:PORT] [--db FILE | --redis HOST:PORT] [--now \"YYYY-MM-DD "
           "hh:mm:ss\"]";
}

bool ServerOptions::parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Tested before the name is looked at, so an unknown option in last place is also reported
        // as missing its value.
        if (i + 1 >= argc) {
            error = "missing value for " + option;
            return false;
        }
        const std::string value = argv[++i];
        CivilTime fixed;
        if (option == "--listen" && splitAddress(value, host, port)) continue;
        if (option == "--redis" && splitAddress(value, redisHost, redisPort)) continue;
        if (option == "--db" && !value.empty()) {
            dbPath = value;
            continue;
        }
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
