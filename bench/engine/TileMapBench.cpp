// Parsing one map chunk as the run's loading does: 1600 points wide, a tile layer and about 60 objects.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

std::string chunkText() {
    const int width = 50, height = 15;  // 32-point tiles: 1600 × 480
    std::string tmx =
        "<?xml version=\"1.0\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" width=\"50\" "
        "height=\"15\" tilewidth=\"32\" tileheight=\"32\">\n"
        " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"32\" tileheight=\"32\"/>\n"
        " <layer name=\"base\" width=\"50\" height=\"15\"><data encoding=\"csv\">\n";
    for (int i = 0; i < width * height; ++i)
        tmx += (i ? "," : "") + std::to_string(i % 3 == 0 ? 0 : 1 + i % 4);
    tmx += "\n</data></layer>\n";
    const char* groups[] = {"collision", "collision1", "items", "enemy", "obstacle", "setting"};
    const int counts[] = {12, 4, 30, 8, 5, 1};
    for (int g = 0; g < 6; ++g) {
        tmx += std::string(" <objectgroup name=\"") + groups[g] + "\">\n";
        for (int i = 0; i < counts[g]; ++i) {
            tmx += "  <object x=\"" + std::to_string(i * 50) + "\" y=\"" + std::to_string(100 + i) +
                   "\" width=\"80\" height=\"40\" type=\"" + std::to_string(i % 5) + "\"";
            tmx += g == 5 ? " name=\"mist\"><properties><property name=\"type\" "
                            "value=\"1\"/></properties></object>\n"
                          : "/>\n";
        }
        tmx += " </objectgroup>\n";
    }
    return tmx + "</map>\n";
}

void ParseChunk(benchmark::State& state) {
    tern::setLogLevel(tern::LogLevel::Error);
    std::string text = chunkText();
    for (auto _ : state) {
        tern::TMXTiledMap* map = tern::TMXTiledMap::createWithXML(text, "maps");
        benchmark::DoNotOptimize(map);
        tern::AutoreleasePool::shared().drain();  // as at the end of a frame
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    tern::Director::destroyInstance();
}
BENCHMARK(ParseChunk)->Unit(benchmark::kMicrosecond);

}  // namespace
