// Parsing map chunks as the run's loading does: a synthetic chunk (a tile layer and about 60 objects), and
// the 145 chunks of the generated asset pack, each read from its file and built into a tile map.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/ToolsUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/TextureCache.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

constexpr int kGeneratedChunks = 145;

std::string chunkText() {
    const int width = 50, height = 15;  // 32-point tiles: 1600 × 480
    std::string tmx =
        "<?xml version=\"1.0\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" width=\"50\" "
        "height=\"15\" tilewidth=\"32\" tileheight=\"32\">\n"
        " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"32\" tileheight=\"32\">\n"
        "  <image source=\"chunk-tiles.png\" width=\"128\" height=\"32\"/>\n </tileset>\n"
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

// The asset pack the build generates: $RUNNER_ASSETS, or the build tree's assets beside bench/.
std::string generatedAssets() {
    if (const char* folder = std::getenv("RUNNER_ASSETS")) return folder;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    return (exe.parent_path().parent_path() / "assets").string();
}

void ParseChunk(benchmark::State& state) {
    tern::setLogLevel(tern::LogLevel::Error);
    tern::FileUtils::getInstance()->setAssetRoot(generatedAssets());
    std::string text = chunkText();
    for (auto _ : state) {
        tern::TMXTiledMap* map = tern::TMXTiledMap::createWithXML(text, "maps");
        benchmark::DoNotOptimize(map);
        tern::AutoreleasePool::shared().drain();  // as at the end of a frame
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    tern::TextureCache::destroyInstance();
    tern::Director::destroyInstance();
}
BENCHMARK(ParseChunk)->Unit(benchmark::kMicrosecond);

// One iteration loads every chunk the way the loading layer does, one a frame: the file read, the map
// built and kept in the run's list, the frame's autorelease pool drained. The iteration ends by letting
// the list go, so that nothing of one iteration's maps is left to the next; the tile set's texture stays
// in the texture cache, as it does during a run.
void ParseGeneratedChunks(benchmark::State& state) {
    tern::setLogLevel(tern::LogLevel::Error);
    tern::FileUtils::getInstance()->setAssetRoot(generatedAssets());
    std::string names[kGeneratedChunks];
    for (int k = 0; k < kGeneratedChunks; ++k) names[k] = "maps/map1-1-" + std::to_string(k + 1) + ".tmx";
    if (!tern::FileUtils::getInstance()->isFileExist(names[0])) {
        state.SkipWithError("no generated chunks: build the asset pack or set RUNNER_ASSETS");
        return;
    }
    for (auto _ : state) {
        tern::RefPtr<tern::Array> maps = tern::Array::create();
        for (const std::string& name : names) {
            std::string xml = tern::FileUtils::getInstance()->getStringFromFile(name);
            tern::TMXTiledMap* map = ToolsUtil::initTileMap(xml, "maps");
            if (!map) {
                state.SkipWithError(("a generated chunk does not parse: " + name).c_str());
                break;
            }
            maps->addObject(map);
            tern::AutoreleasePool::shared().drain();  // the end of the loading frame
        }
        maps = nullptr;
    }
    state.counters["per_chunk"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kGeneratedChunks,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    tern::TextureCache::destroyInstance();
    tern::Director::destroyInstance();
}
BENCHMARK(ParseGeneratedChunks)->Unit(benchmark::kMillisecond);

}  // namespace
