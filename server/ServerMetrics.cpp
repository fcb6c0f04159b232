/*
 * Counts requests, refusals and errors in fixed arrays of atomic counters and writes them out as
 * one text page. Each count method turns its argument into an array index, with a last slot for
 * values not listed, so unknown input cannot add new series. text() walks the same arrays and
 * takes the labels from the same tables, so a table's order ties counting and printing together.
 * The counters are read one by one while others may be adding, so a page is not a snapshot of a
 * single moment.
 */
#include "server/ServerMetrics.h"

#include <cstdio>

namespace ranking {

namespace {

void family(std::string& out, const char* name, const char* type, const char* help) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

// Label values are written without escaping, so they must hold no quote, backslash or line break;
// the ones used here come from fixed tables and numbers. With %.17g a whole count prints without a
// fraction.
void sample(std::string& out, const std::string& name, const std::string& labels, double value) {
    char number[32];
    std::snprintf(number, sizeof number, "%.17g", value);
    out += name + (labels.empty() ? "" : "{" + labels + "}") + " " + number + "\n";
}

double load(const std::atomic<uint64_t>& counter) {
    return static_cast<double>(counter.load(std::memory_order_relaxed));
}

}  // namespace

// The whole path must match: "/settle" has 7 characters, one more than "settle", and is counted
// there, while "/settle/" falls to the last entry.
size_t ServerMetrics::routeIndex(const std::string& path) {
    for (size_t i = 0; i + 1 < kRoutes.size(); ++i)
        if (path.size() == std::char_traits<char>::length(kRoutes[i]) + 1 && path[0] == '/' &&
            path.compare(1, std::string::npos, kRoutes[i]) == 0)
            return i;
    return kRoutes.size() - 1;
}

size_t ServerMetrics::statusIndex(int status) {
    for (size_t i = 0; i < kStatuses.size(); ++i)
        if (kStatuses[i] == status) return i;
    return kStatuses.size();
}

void ServerMetrics::countRequest(const std::string& path, int status, int64_t microseconds) {
    requests_[routeIndex(path)][statusIndex(status)].fetch_add(1, std::memory_order_relaxed);
    const double seconds = static_cast<double>(microseconds) / 1e6;
    // A time equal to a bound stays in that bucket. 3000 microseconds is 0.003 s, above 0.0025 but
    // not 0.005, so it goes to index 5; anything over 2.5 s goes to the extra last slot.
    size_t bucket = 0;
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
    latency_[bucket].fetch_add(1, std::memory_order_relaxed);
    // A negative time adds nothing, as converting it to unsigned would add a huge number to the
    // sum.
    latencyMicroseconds_.fetch_add(static_cast<uint64_t>(microseconds > 0 ? microseconds : 0),
                                   std::memory_order_relaxed);
}

void ServerMetrics::countRefusal(const std::string& reason) {
    size_t slot = kReasons.size() - 1;
    for (size_t i = 0; i < kReasons.size(); ++i)
        if (reason == kReasons[i]) slot = i;
    refusals_[slot].fetch_add(1, std::memory_order_relaxed);
}

std::string ServerMetrics::text(const Gauges& gauges) const {
    std::string out;
    family(out, "ranking_requests_total", "counter", "Requests answered, by route and status.");
    for (size_t r = 0; r < kRoutes.size(); ++r)
        for (size_t s = 0; s <= kStatuses.size(); ++s) {
            const double n = load(requests_[r][s]);
            // Pairs never seen are left out, so the page does not list all 91 combinations.
            if (n == 0) continue;
            const std::string code = s < kStatuses.size() ? std::to_string(kStatuses[s]) : "other";
            sample(out, "ranking_requests_total",
                   "route=\"" + std::string(kRoutes[r]) + "\",status=\"" + code + "\"", n);
        }
    family(out, "ranking_request_duration_seconds", "histogram", "Time from a whole request to its reply.");
    double cumulative = 0;
    for (size_t b = 0; b <= kBuckets.size(); ++b) {
        // The array holds separate counts, but the format wants running totals: counts of 2, 0 and
        // 3 are written as 2, 2 and 5.
        cumulative += load(latency_[b]);
        char bound[32];
        if (b < kBuckets.size())
            std::snprintf(bound, sizeof bound, "%g", kBuckets[b]);
        else
            std::snprintf(bound, sizeof bound, "+Inf");
        sample(out, "ranking_request_duration_seconds_bucket", std::string("le=\"") + bound + "\"",
               cumulative);
    }
    sample(out, "ranking_request_duration_seconds_sum", "", load(latencyMicroseconds_) / 1e6);
    // Taken from the running total and not from requests_, so it equals the +Inf bucket even if
    // requests are counted during the writing.
    sample(out, "ranking_request_duration_seconds_count", "", cumulative);
    family(out, "ranking_refusals_total", "counter", "Requests refused, by reason.");
    for (size_t i = 0; i < kReasons.size(); ++i)
        sample(out, "ranking_refusals_total", "reason=\"" + std::string(kReasons[i]) + "\"",
               load(refusals_[i]));
    family(out, "ranking_open_connections", "gauge", "Client connections open now.");
    sample(out, "ranking_open_connections", "", static_cast<double>(gauges.openConnections));
    family(out, "ranking_store_errors_total", "counter", "Requests the store failed.");
    sample(out, "ranking_store_errors_total", "", load(storeErrors_));
    family(out, "ranking_accounts_issued_total", "counter", "New accounts this server issued.");
    sample(out, "ranking_accounts_issued_total", "", load(accountsIssued_));
    // Zero accounts is still shown; only a negative value drops the metric.
    if (gauges.accounts >= 0) {
        family(out, "ranking_accounts", "gauge", "Accounts the store holds.");
        sample(out, "ranking_accounts", "", static_cast<double>(gauges.accounts));
    }
    return out;
}

}  // namespace ranking
