#pragma once
// The runner's command line. The options are kept stable: checks and tools drive them.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "hosts/runner/DevelopmentOptions.h"

struct HostOptions {
    // What the monkey is given before launch, so that it can buy what the screens offer.
    static inline const std::vector<DevelopmentOptions::Gift> kMonkeyGifts = {
        {"itemid_currency_goldcoin", 100000}, {"itemid_currency_diamond", 2000}};

    bool headless = false;
    long frames = -1;              // stop after this many frames; -1 runs until the game ends
    std::optional<long> seed;      // seeds the game's random generator instead of the clock
    std::string script;            // timed input events
    std::string dump;              // node tree written at the end
    std::string screenshot;        // last frame written as PNG (headless)
    std::string dataDir;           // where the game stores everything
    std::string assets;            // asset pack folder
    std::string scene;             // first scene, for development and checks
    bool autoplay = false;         // the autoplay plays the run (starts in a run unless --scene)
    std::optional<double> startX;  // every run starts with the hero at this absolute x
    std::vector<DevelopmentOptions::Gift> gifts;                // given before the first scene
    std::vector<DevelopmentOptions::ProfileEntry> profileSets;  // stored before launch
    std::string rankingUrl;                                     // ranking server instead of the pack's
    std::optional<std::time_t> clock;                           // local start time, advancing with frames
    bool autoplayBuysRevive = false;                            // the autoplay's answer to a revive offer
    int personJitter =
        0;  // the autoplay plays as a person pressing this many frames early or late (0: exact)
    std::optional<long> monkey;  // the monkey's seed
    int width = 800;             // window or frame size in pixels
    int height = 480;

    // Parses argv; on a bad option fills `error` and returns false. `--help` sets `help`.
    bool parse(int argc, char** argv, std::string& error);
    bool help = false;
    static const char* usage();
};
