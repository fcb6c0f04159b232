// mapgen: designs, validates and writes the level chunks and their tileset into the asset pack.
//   mapgen --out PACK_DIR [--stamp FILE]     writes PACK_DIR/maps/map*-1-*.tmx and the tileset
//   mapgen --check FILE.tmx ...              validates chunk files (named map<set>-1-<index>.tmx)
// Exit status 0 when every chunk keeps the geometry rules; otherwise each problem is printed.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/mapgen/ChunkDesigner.h"
#include "tools/mapgen/ChunkValidator.h"
#include "tools/mapgen/LevelReport.h"
#include "tools/mapgen/TmxFormat.h"

using namespace mapgen;

namespace {

// Doubles as the exit status: 0 when the list is empty, 1 once anything is printed.
int report(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) std::fprintf(stderr, "mapgen: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}

// A path that cannot be opened leaves the stream failed, the text is then not inserted, and the
// result is false.
bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Works in two passes. The designed set is checked first, and a problem there returns 1 before the
// output folder is created, so a bad design does not replace good map files. Problems met while
// writing are gathered and reported together.
int generate(const std::filesystem::path& pack, const std::string& stamp) {
    DesignedSet set = designAllChunks();
    std::vector<ChunkReach> reaches = reachOfChunks(set.chunks);
    std::fprintf(stderr, "mapgen: %s", reachReport(reaches).c_str());
    std::fprintf(stderr, "mapgen: %s", floorReport(set.chunks).c_str());
    checkReach(reaches, set.problems);
    checkFloors(set.chunks, set.problems);
    if (report(set.problems) != 0) return 1;
    std::filesystem::path maps = pack / "maps";
    std::error_code ec;
    // The error_code form does not throw; a folder that could not be made shows up as failed
    // writes below.
    std::filesystem::create_directories(maps, ec);
    std::vector<std::string> problems;
    for (const Chunk& chunk : set.chunks) {
        std::string text = writeTmx(chunk);
        // Reads the text back the way the game would and compares the number of object groups, not
        // their contents. A mismatch does not stop the loop, but it makes the run fail before the
        // stamp is written.
        std::optional<Chunk> back = readTmx(text, chunk.set, chunk.index);
        if (!back || back->groups.size() != chunk.groups.size())
            problems.push_back(chunk.fileName() + ": the written text does not read back");
        if (!writeText(pack / chunk.fileName(), text))
            problems.push_back(chunk.fileName() + ": cannot be written");
    }
    if (!writeTileset((maps / kTilesetImage).string())) problems.push_back("the tileset cannot be written");
    if (report(problems) != 0) return 1;
    // The stamp comes last, so a run that returned 1 above leaves it untouched.
    if (!stamp.empty()) writeText(stamp, "ok\n");
    std::fprintf(stderr, "mapgen: %zu chunks written to %s\n", set.chunks.size(), maps.c_str());
    return 0;
}

// A file that fails is noted and skipped, so one run reports on the whole list.
int check(const std::vector<std::string>& files) {
    std::vector<std::string> problems;
    for (const std::string& file : files) {
        int set = 0, index = 0;
        std::string name = std::filesystem::path(file).filename().string();
        // The result counts the numbers read: "map2-1-7.tmx" gives 2, with set 2 and index 7,
        // while "map2.tmx" gives 1 and is refused.
        if (std::sscanf(name.c_str(), "map%d-1-%d.tmx", &set, &index) != 2) {
            problems.push_back(file + ": not a chunk file name");
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::optional<Chunk> chunk = readTmx(text.str(), set, index);
        if (!chunk) {
            problems.push_back(file + ": not a readable TMX map");
            continue;
        }
        auto found = ChunkValidator::check(*chunk);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return report(problems);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--check") return check({args.begin() + 1, args.end()});
    if (args.size() == 2 && args[0] == "--out") return generate(args[1], "");
    if (args.size() == 4 && args[0] == "--out" && args[2] == "--stamp") return generate(args[1], args[3]);
    std::fprintf(stderr, "usage: mapgen --out PACK_DIR [--stamp FILE] | mapgen --check FILE.tmx ...\n");
    // Status 2 keeps a wrong command line apart from chunk problems, which give 1.
    return 2;
}
