// assetgen: writes the game's whole asset pack from the manifests.
//   assetgen --manifest DIR --out DIR [--source DIR] [--font FILE] [--stamp FILE]
// Exit status 0 when every asset was written; otherwise each problem has been printed with its
// manifest line. The stamp file is touched on success so that the build re-runs the tool only when a
// manifest or the tool itself changes.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <map>
#include <thread>

#include "tools/assetgen/Log.h"
#include "tools/assetgen/Modules.h"

using namespace assetgen;

namespace {

std::string withSlash(std::string dir) {
    return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

bool parseArgs(int argc, char** argv, std::map<std::string, std::string>& args) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key.rfind("--", 0) != 0) return false;
        args[key.substr(2)] = argv[i + 1];
    }
    return argc % 2 == 1 && args.count("manifest") && args.count("out");
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    if (!parseArgs(argc, argv, args)) {
        logLine("usage: assetgen --manifest DIR --out DIR [--source DIR] [--font FILE] [--stamp FILE]");
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    SDL_SetMainReady();
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();
    {
        std::string font =
            args.count("font") ? args["font"] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        TextRenderer text(font);
        if (!text.isOpen()) {
            logLine("%s: the caption font cannot be opened", font.c_str());
            return 1;
        }
        Painter painter(text);
        BuildContext ctx{withSlash(args["manifest"]), withSlash(args["out"]), painter, text, {}, {}};
        std::thread sounds([&ctx] { buildSounds(ctx); });  // the encoders run while the pictures are drawn
        copySourceTree(ctx, args["source"]);
        buildTexts(ctx);
        buildFonts(ctx);
        buildSheets(ctx);
        buildPictures(ctx);
        buildArmatures(ctx);
        ctx.writeTextPictures();
        sounds.join();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (ctx.errors > 0) {
            logLine("%d problem(s); the pack in %s is incomplete", ctx.errors.load(), ctx.outDir.c_str());
            return 1;
        }
        if (args.count("stamp")) writeFile(args["stamp"], "ok\n");
        logLine("pack written to %s in %.1f s", ctx.outDir.c_str(), seconds);
    }
    TTF_Quit();
    IMG_Quit();
    return 0;
}
