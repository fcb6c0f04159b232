/*
 * Times the decoding of a ranking reply from JSON text into plain structs. The text is built once;
 * each iteration then parses it, looks up every field by key and converts it, so all three costs
 * are in the result, which is also reported as bytes per second.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/network/Json.h"

namespace {

struct Row {
    int node, index, roleid, level, value, award;
    std::string account, nick, date;
};

// A weekly board reply: 30 rows of the fields a ranking row carries, some numbers sent as text.
std::string rankingReply() {
    std::string text = "{\"rank_2\":[";
    // Row 1 gets level "11" as text, value 100000 - 731 = 99269 and award 50; row 30 gets value
    // 78070 and award 10.
    for (int i = 1; i <= 30; ++i) {
        if (i > 1) text += ",";
        text += "{\"node\":1001,\"index\":" + std::to_string(i) + ",\"roleid\":" + std::to_string(i % 3) +
                ",\"level\":\"" + std::to_string(10 + i) +
                "\",\"value\":" + std::to_string(100000 - i * 731) +
                ",\"award\":" + std::to_string(i <= 3 ? 50 : 10) + ",\"account\":\"acc" +
                std::to_string(90000 + i) + "\",\"nick\":\"player " + std::to_string(i) +
                "\",\"date\":\"2014-05-10\"}";
    }
    return text + "]}";
}

void BM_DecodeRankingBoard(benchmark::State& state) {
    const std::string reply = rankingReply();
    std::vector<Row> rows(30);
    for (auto _ : state) {
        tern::Json board = tern::Json::parse(reply)["rank_2"];
        // Bounded by both sizes, so a change in the reply's row count cannot write past the 30
        // rows allocated before timing.
        for (size_t i = 0; i < board.size() && i < rows.size(); ++i) {
            tern::Json item = board[i];
            rows[i] = {item["node"].asInt(),       item["index"].asInt(),   item["roleid"].asInt(),
                       item["level"].asInt(),      item["value"].asInt(),   item["award"].asInt(),
                       item["account"].asString(), item["nick"].asString(), item["date"].asString()};
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_DecodeRankingBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
