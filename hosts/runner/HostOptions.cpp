/*
 * Turns the command line into the fields of HostOptions, checking each value as it is read. The
 * small parsers accept a text only when the whole of it fits, and parse stops at the first bad
 * option with a message in error. Gifts and profile entries are collected in lists in the order
 * given, while repeating a single-value option replaces its earlier value. Rules that involve more
 * than one option run after the loop, so the order of the options on the command line does not
 * matter to them.
 */
#include "hosts/runner/HostOptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "data/ParamManager.h"

namespace {

// Whole decimal text only: "12a" stops at the a and "abc" at its first letter, so *end is not the
// terminator and both are refused. An empty text does end at its terminator, which is why text[0]
// is tested as well. out keeps its value on failure.
bool parseLong(const char* text, long& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!text[0] || *end) return false;
    out = value;
    return true;
}

// Works as parseLong does, and also refuses what strtod accepts but no position can use: "inf",
// "nan", and numbers too large for a double, such as 1e999, which come back as infinity.
bool parseDouble(const char* text, double& out) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (!text[0] || *end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// "YYYY-MM-DD hh:mm:ss" of the local time zone; a field out of its range (13th month, 25th hour,
// 30 February) is refused rather than carried into the next.
bool parseLocalTime(const char* text, std::time_t& out) {
    std::tm fields{};
    int used = 0;
    // %n stores how many characters were read and does not count as a field, so a full match
    // returns 6. text[used] must then be the terminator; it is tested last because used is only
    // set once all six fields have matched.
    if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%n", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &used) != 6 ||
        text[used])
        return false;
    // Keeps the fields as typed, with the full year and months from 1, because mktime rewrites its
    // argument.
    const std::tm asked = fields;
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    // A negative value has mktime work out whether summer time applies; 0 would claim standard
    // time all year.
    fields.tm_isdst = -1;
    const std::time_t time = std::mktime(&fields);
    if (time == static_cast<std::time_t>(-1)) return false;
    // mktime carries fields that are out of range: 2023-02-30 becomes 2 March, so month 3 differs
    // from the 2 that was asked for. Seconds need no test of their own, since one out of range
    // moves the minute: 10:00:60 becomes 10:01:00.
    if (fields.tm_year + 1900 != asked.tm_year || fields.tm_mon + 1 != asked.tm_mon ||
        fields.tm_mday != asked.tm_mday || fields.tm_hour != asked.tm_hour || fields.tm_min != asked.tm_min)
        return false;
    out = time;
    return true;
}

}  // namespace

// The adjacent literals join into one constant string, so the caller must not free it. The text is
// separate from the tests in parse, and a change to an option has to be made in both.
const char* HostOptions::usage() {
    return "usage: runner [options]\n"
           "  --headless          run without a window or audio device, at a fixed 1/60 s step\n"
           "  --frames N          stop after N frames and print a JSON line of figures\n"
           "  --seed N            seed the game's random generator with N\n"
           "  --script FILE       timed input: 'FRAME touch|down|move|up X Y [finger N]', 'FRAME back',\n"
           "                      'FRAME menu', 'FRAME text HEX', 'FRAME return',\n"
           "                      'FRAME dump FILE', 'FRAME screenshot FILE' (design points)\n"
           "  --dump FILE         write the running scene's node tree as JSON at the end\n"
           "  --screenshot FILE   write the last frame as an 800x480 PNG\n"
           "  --data-dir DIR      where settings, profile and inventory are stored\n"
           "  --assets DIR        the asset pack (default: the pack beside the runner)\n"
           "  --scene NAME        start in a given scene (development and checks)\n"
           "  --autoplay          let the autoplay play the game as a player (from the logo unless "
           "--scene);\n"
           "                      its figures and the hero's losses by cause join the JSON line\n"
           "  --size WxH          window size in pixels (default 800x480)\n"
           "  --start-x X         start every run with the hero at absolute x = X points, X >= 0\n"
           "                      (development: long runs; the chunks still start at 1)\n"
           "  --give ITEM=N       give N of an item through the inventory before the first scene\n"
           "                      (development; repeatable)\n"
           "  --profile-set K=V   set the profile entry K to V before launch, typed as the profile\n"
           "                      stores it (development; repeatable)\n"
           "  --bonus ID          the next run's random bonus, an id of the bonus tables\n"
           "                      (development; stored as the profile's randomId)\n"
           "  --ranking-url URL   the ranking server to use instead of the asset pack's setting\n"
           "                      (development; http:// or https://)\n"
           "  --clock \"YYYY-MM-DD hh:mm:ss\"\n"
           "                      a fixed local start time that advances with the frames (development;\n"
           "                      the hub reseeds the random generator from it unless --seed)\n"
           "  --autoplay-revive buy|decline\n"
           "                      what the autoplay does when a revive is offered (default decline)\n"
           "  --person-jitter N   with --autoplay: play as a person, each press up to N frames early\n"
           "                      or late, after a reaction time (development)\n"
           "  --monkey SEED       random touches, keys and text from launch, the game's soundness\n"
           "                      checked every frame (development; with --headless; gives itself\n"
           "                      100000 gold and 2000 diamonds, plays normal runs (isFirst=false);\n"
           "                      --seed defaults to SEED)\n";
}

// On failure, the options read before the bad one stay set, so the object is only fit for use when
// this returns true. Asking for help does not end the loop, and a later bad option still fails.
bool HostOptions::parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on to the value, so the loop does not read it as an option next. The value is
        // taken whatever it looks like: "--dump --headless" names a file called --headless. At the
        // end of the line it fills error and leaves out unset.
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--autoplay") {
            autoplay = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--frames" || arg == "--seed" || arg == "--monkey") {
            long n = 0;
            if (!value(v)) return false;
            // Only --frames refuses negative numbers, as the headless host takes a negative limit
            // to mean that no count was given; seeds may be negative.
            if (!parseLong(v, n) || (arg == "--frames" && n < 0)) {
                error = arg + " needs a whole number, got '" + v + "'";
                return false;
            }
            if (arg == "--frames") {
                frames = n;
            } else if (arg == "--seed") {
                seed = n;
            } else {
                monkey = n;
            }
        } else if (arg == "--start-x") {
            double x = 0;
            if (!value(v)) return false;
            if (!parseDouble(v, x) || x < 0) {
                error = "--start-x needs a number of points, 0 or more, got '" + std::string(v) + "'";
                return false;
            }
            startX = x;
        } else if (arg == "--give") {
            if (!value(v)) return false;
            DevelopmentOptions::Gift gift;
            if (!DevelopmentOptions::parseGift(v, gift, error)) return false;
            gifts.push_back(gift);
        } else if (arg == "--profile-set") {
            if (!value(v)) return false;
            DevelopmentOptions::ProfileEntry entry;
            if (!DevelopmentOptions::parseProfileEntry(v, entry, error)) return false;
            profileSets.push_back(entry);
        } else if (arg == "--bonus") {
            long id = 0;
            if (!value(v)) return false;
            // The id must be in the bonus tables, so an unknown one is refused here, before
            // launch. It is then passed on as an ordinary profile entry, in the same list as those
            // of --profile-set.
            if (!parseLong(v, id) || !ParamManager::getRandomItemInfo(static_cast<int>(id))) {
                error = "--bonus needs the id of a random bonus, got '" + std::string(v) + "'";
                return false;
            }
            profileSets.push_back({"randomId", std::to_string(id)});
        } else if (arg == "--ranking-url") {
            if (!value(v)) return false;
            std::string url = v;
            // Searching backwards from position 0 can only match at the start, so this tests the
            // prefix without scanning the rest. The match is case-sensitive.
            if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
                error = "--ranking-url needs an http:// or https:// URL, got '" + url + "'";
                return false;
            }
            rankingUrl = url;
        } else if (arg == "--clock") {
            if (!value(v)) return false;
            std::time_t start = 0;
            if (!parseLocalTime(v, start)) {
                error = "--clock needs a local time \"YYYY-MM-DD hh:mm:ss\", got '" + std::string(v) + "'";
                return false;
            }
            clock = start;
        } else if (arg == "--autoplay-revive") {
            if (!value(v)) return false;
            std::string rule = v;
            if (rule != "buy" && rule != "decline") {
                error = "--autoplay-revive needs buy or decline, got '" + rule + "'";
                return false;
            }
            autoplayBuysRevive = rule == "buy";
        } else if (arg == "--person-jitter") {
            long n = 0;
            if (!value(v)) return false;
            if (!parseLong(v, n) || n < 0 || n > 60) {
                error = "--person-jitter needs a number of frames from 0 to 60, got '" + std::string(v) + "'";
                return false;
            }
            personJitter = static_cast<int>(n);
        } else if (arg == "--size") {
            if (!value(v)) return false;
            int used = 0;
            // As with the clock, %n finds trailing text: "800x480" leaves v[used] at the
            // terminator, while "800x480px" leaves it at the p and is refused.
            if (std::sscanf(v, "%dx%d%n", &width, &height, &used) != 2 || v[used] || width <= 0 ||
                height <= 0) {
                error = "--size needs WIDTHxHEIGHT, got '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--script" || arg == "--dump" || arg == "--screenshot" || arg == "--data-dir" ||
                   arg == "--assets" || arg == "--scene") {
            if (!value(v)) return false;
            // The last branch stands for --scene without testing for it, so a name added to the
            // condition above needs its own branch here, or its value would land in scene.
            std::string* target = arg == "--script"       ? &script
                                  : arg == "--dump"       ? &dump
                                  : arg == "--screenshot" ? &screenshot
                                  : arg == "--data-dir"   ? &dataDir
                                  : arg == "--assets"     ? &assets
                                                          : &scene;
            *target = v;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // Tested after the loop so that --autoplay may come after --person-jitter. A jitter of 0
    // passes without it.
    if (personJitter > 0 && !autoplay) {
        error = "--person-jitter is a way for the autoplay to play: it needs --autoplay";
        return false;
    }
    // After the loop an explicit seed is known wherever it stood: "--monkey 7" alone seeds with 7,
    // while "--monkey 7 --seed 3" keeps 3.
    if (monkey) {
        // The monkey's session replays from its seed, it has the money to buy what it sees, and its
        // runs are normal runs that can end (the tutorial stays on the help screen).
        if (!seed) seed = *monkey;
        // The monkey's own gifts and profile entry go in front, so those from the command line
        // follow them in the lists.
        gifts.insert(gifts.begin(), kMonkeyGifts.begin(), kMonkeyGifts.end());
        profileSets.insert(profileSets.begin(), {"isFirst", "false"});
    }
    return true;
}
