// The generated pack as the engine sees it: every sheet loads with frames inside their texture, every
// skeleton parses, shows only frames of its own sheet, and has the movements and events the game plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/armature/SkeletonParser.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace {

namespace fs = std::filesystem;

// Loads the files in the build's assets folder through the engine's own readers: sheets through
// the frame cache, skeletons through the parser and the text table through the property list.
// Sounds are checked as raw bytes. The fixture points the engine at the pack before a test and
// empties its caches afterwards, so a test has to load the sheets it asks about. Engine calls take
// paths relative to the pack, while readText needs the full path, which is why kPack is put in
// front there and ends with a slash.
const std::string kPack = std::string(RUNNER_BINARY_DIR) + "/assets/";

// Binary mode keeps the bytes as they are, which the MP3 header and size checks depend on. A file
// that cannot be opened gives an empty string, not an error, so a missing file shows up in the
// caller's checks.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Returns paths relative to the pack with forward slashes, such as "armature/boss.xml", the form
// the engine loads. Subfolders are included, and the order is whatever the file system gives. A
// missing folder gives an empty list, so callers demand a minimum count before they loop.
std::vector<std::string> packFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::string> out;
    std::error_code ec;
    // Both the start and each step report errors through ec instead of throwing; an error ends the
    // walk with what was found so far.
    for (auto it = fs::recursive_directory_iterator(kPack + folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == extension)
            out.push_back(fs::relative(it->path(), kPack).generic_string());
    return out;
}

class GeneratedPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp returns at once and keeps the test body from running, but TearDown
        // still runs, so it must cope with caches that were not used.
        if (!fs::is_directory(kPack))
            GTEST_SKIP() << "no generated pack at " << kPack << " (build the assets target)";
        tern::FileUtils::getInstance()->setAssetRoot(kPack);
    }
    // Frames and textures made without a running director wait in the autorelease pool.
    void TearDown() override {
        // Without this, frames loaded by one test would still be found by the next, which could
        // then pass without its own sheet. The caches let go of their objects first; draining the
        // pool then releases the references still waiting there.
        tern::SpriteFrameCache::destroyInstance();
        tern::TextureCache::destroyInstance();
        tern::AutoreleasePool::shared().drain();
    }
};

TEST_F(GeneratedPackTest, EverySheetLoadsWithFramesInsideItsTexture) {
    std::vector<std::string> sheets = packFiles("", ".plist");
    ASSERT_GT(sheets.size(), 30u);
    auto* cache = tern::SpriteFrameCache::getInstance();
    for (const std::string& plist : sheets) {
        SCOPED_TRACE(plist);
        ASSERT_TRUE(cache->addSpriteFramesWithFile(plist));
        std::vector<std::string> names = cache->frameNamesOfFile(plist);
        ASSERT_FALSE(names.empty());
        for (const std::string& name : names) {
            tern::SpriteFrame* frame = cache->spriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << name;
            const tern::Rect& r = frame->getRect();
            // The right and bottom edges may touch the border of the texture but not cross it: a
            // frame at x 100 that is 28 wide just fits a texture of 128.
            EXPECT_LE(r.origin.x + r.size.width, frame->getTexture()->getPixelsWide()) << name;
            EXPECT_LE(r.origin.y + r.size.height, frame->getTexture()->getPixelsHigh()) << name;
        }
    }
}

TEST_F(GeneratedPackTest, TerrainPiecesAreEightyPointsWideForEveryArtSetKindAndPiece) {
    auto* cache = tern::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("maps/terrain.plist"));
    for (int set = 1; set <= 3; ++set)
        for (int kind = 1; kind <= 5; ++kind)
            for (int piece = 1; piece <= 3; ++piece) {
                // Builds 3 x 5 x 3 = 45 names, from part1-1-1.png to part3-5-3.png.
                std::string name = "part" + std::to_string(set) + "-" + std::to_string(kind) + "-" +
                                   std::to_string(piece) + ".png";
                tern::SpriteFrame* frame = cache->spriteFrameByName(name);
                ASSERT_NE(frame, nullptr) << name;
                EXPECT_EQ(frame->getOriginalSize().width, 80) << name;
            }
}

// A middle piece repeats every 40 points, so a copy placed right after another continues it exactly:
// column x of the piece matches column x + 40 (wrapping at 80), which includes the join at 80.
TEST_F(GeneratedPackTest, MiddleTerrainPiecesTileWithoutASeam) {
    auto* cache = tern::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("maps/terrain.plist"));
    for (const char* name :
         {"part1-1-2.png", "part2-1-2.png", "part3-1-2.png", "part1-5-2.png", "part2-2-2.png"}) {
        tern::SpriteFrame* frame = cache->spriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        const auto& px = frame->getTexture()->getPixels();
        // A pixel is four bytes and rows follow each other without padding, so pixel (x, y) of the
        // sheet starts at y * stride + x * 4.
        size_t stride = size_t(frame->getTexture()->getPixelsWide()) * 4;
        // The piece lies somewhere inside a larger sheet, so its own coordinates are shifted by
        // this corner.
        size_t x0 = size_t(frame->getRect().origin.x), y0 = size_t(frame->getRect().origin.y);
        int mismatches = 0;
        for (size_t y = 0; y < size_t(frame->getRect().size.height); ++y)
            for (size_t x = 0; x < 80; ++x) {
                // Column 10 is compared with 50, and column 60 with (60 + 40) % 80 = 20. Each pair
                // is met from both sides, so a single differing pixel counts as two mismatches.
                size_t a = (y0 + y) * stride + (x0 + x) * 4, b = (y0 + y) * stride + (x0 + (x + 40) % 80) * 4;
                mismatches +=
                    !std::equal(px.begin() + long(a), px.begin() + long(a) + 4, px.begin() + long(b));
            }
        EXPECT_EQ(mismatches, 0) << name;
    }
}

// One row of the table below: each armature named must have every movement listed. Figures that
// are played alike share a row, so a movement added to it is demanded of all of them.
struct RequiredMovements {
    std::vector<std::string> armatures;
    std::vector<std::string> movements;
};

TEST_F(GeneratedPackTest, EverySkeletonParsesAndShowsOnlyFramesOfItsSheet) {
    std::vector<std::string> skeletons = packFiles("armature", ".xml");
    ASSERT_GE(skeletons.size(), 22u);
    auto* cache = tern::SpriteFrameCache::getInstance();
    for (const std::string& xml : skeletons) {
        SCOPED_TRACE(xml);
        auto data = tern::SkeletonParser::parse(readText(kPack + xml), xml);
        ASSERT_NE(data, nullptr);
        // Ties the name inside the file to the file's own path: a skeleton named "boss" must be
        // armature/boss.xml. A renamed file whose content still has the old name fails here.
        EXPECT_EQ("armature/" + data->name + ".xml", xml);
        // Cuts the four characters of ".xml", so armature/boss.xml leads to armature/boss.plist.
        std::string plist = xml.substr(0, xml.size() - 4) + ".plist";
        ASSERT_TRUE(cache->addSpriteFramesWithFile(plist));
        // Asks for the names of this sheet instead of looking frames up in the cache. The cache
        // still holds the sheets of earlier rounds, so a lookup there would accept a picture that
        // belongs to another skeleton.
        std::vector<std::string> own = cache->frameNamesOfFile(plist);
        for (const tern::BoneData& bone : data->bones)
            for (const tern::DisplayData& d : bone.displays)
                EXPECT_NE(std::find(own.begin(), own.end(), d.frameName), own.end()) << d.frameName;
    }
}

TEST_F(GeneratedPackTest, ArmaturesHaveTheMovementsTheGamePlays) {
    const std::vector<RequiredMovements> table = {
        {{"tq", "kelvora", "suvelin"},
         {"walk", "jump", "jump-roll", "down", "down-roll", "dash", "attack-1", "attack-2", "attack-3",
          "prefect-attack", "beaten", "death"}},
        {{"wuren", "yanren", "muren", "osku"},
         {"stand", "attack-1", "death", "cloud-stand", "cloud-attack-1", "cloud-death"}},
        {{"boss"}, {"stand", "attack-1", "attack-2", "death"}},
        {{"effect"},
         {"pickup-gold", "pickup-bluestone", "pickup-riceball", "magnet-status", "anger", "roundfire",
          "protect0", "jump-to-roll"}},
        {{"tq-hit"},
         {"perfect-hit-1", "perfect-hit-2", "perfect-hit-3", "general-hit", "bullet-hit", "lightball-hit"}},
        {{"light"}, {"stand", "attack-1", "attack-2", "attack-3"}},
        {{"bigthorn", "smallthorn"}, {"stand", "attack-1"}},
        {{"mist"}, {"in", "stand", "out"}},
        {{"props"}, {"props"}},
        {{"screen-effects"}, {"crit-light", "end-cycle", "end-disappear"}},
        {{"logo-Animation"}, {"walk"}},
        {{"baoxiang"}, {"close1", "open1", "close2", "open2"}},
    };
    // Checks each armature against each movement of its row; the row of wuren, yanren, muren and
    // osku makes 4 x 6 = 24 lookups.
    for (const RequiredMovements& row : table)
        for (const std::string& name : row.armatures) {
            auto data = tern::SkeletonParser::parse(readText(kPack + "armature/" + name + ".xml"), name);
            ASSERT_NE(data, nullptr) << name;
            for (const std::string& m : row.movements)
                EXPECT_GE(data->findMovement(m), 0) << name << " " << m;
        }
}

TEST_F(GeneratedPackTest, MeleeAttacksOpenAndCloseTheirActiveFramesInOrder) {
    for (const char* name : {"wuren", "yanren"}) {
        auto data = tern::SkeletonParser::parse(readText(kPack + "armature/" + name + ".xml"), name);
        ASSERT_NE(data, nullptr);
        for (const char* movement : {"attack-1", "cloud-attack-1"}) {
            const tern::MovementData& m = data->movements[size_t(data->findMovement(movement))];
            // Exactly one start and one end are wanted. Stopping here on another count also keeps
            // the two lookups by index below within the list.
            ASSERT_EQ(m.events.size(), 2u) << name << " " << movement;
            EXPECT_EQ(m.events[0].name, "atk-start");
            EXPECT_EQ(m.events[1].name, "atk-end");
            // Strictly before, since a start and an end on the same frame would leave a window of
            // no length. The end may fall on the movement's last frame but not after it.
            EXPECT_LT(m.events[0].frame, m.events[1].frame);
            EXPECT_LE(m.events[1].frame, m.duration);
        }
    }
}

TEST_F(GeneratedPackTest, TheBossHeadTopBoneHasAPictureForItsHitBox) {
    auto data = tern::SkeletonParser::parse(readText(kPack + "armature/boss.xml"), "boss");
    ASSERT_NE(data, nullptr);
    int bone = data->findBone("boss-head-top");
    // The index is used to reach the bone below, so a missing bone has to end the test here.
    ASSERT_GE(bone, 0);
    // The rest display is an index into the bone's displays, so the bone needs both a chosen index
    // and at least one picture to choose.
    EXPECT_GE(data->bones[size_t(bone)].restDisplay, 0);
    EXPECT_FALSE(data->bones[size_t(bone)].displays.empty());
}

TEST_F(GeneratedPackTest, TextTableHoldsTheTextsWhoseShapeTheGameReliesOn) {
    // Found through the asset root set in SetUp, hence the path without kPack.
    tern::PlistValue table = tern::PropertyList::readFile("fonts/strings.xml");
    ASSERT_TRUE(table.isDict());
    // The countdown and level texts get their number written over the letter N.
    for (const char* key : {"rank_tips_desc_1", "rank_tips_desc_2", "role_max_lv"}) {
        ASSERT_NE(table.find(key), nullptr) << key;
        EXPECT_NE(table[key].asString().find('N'), std::string::npos) << key;
    }
    // The rule text breaks its lines with the two characters backslash and n.
    EXPECT_NE(table["rank_rule_info"].asString().find("\\n"), std::string::npos);
    for (int i = 1; i <= 19; ++i) EXPECT_NE(table.find("lbl_tip_" + std::to_string(i)), nullptr) << i;
}

TEST_F(GeneratedPackTest, SoundsAreMp3AndTheMusicIsLongEnoughToLoop) {
    std::vector<std::string> sounds = packFiles("sounds", ".mp3");
    ASSERT_GE(sounds.size(), 40u);
    for (const std::string& sound : sounds) {
        std::string data = readText(kPack + sound);
        // The header check below reads the first bytes by index, so a shorter or missing file must
        // stop the test first.
        ASSERT_GE(data.size(), 4u) << sound;
        bool id3 = data.compare(0, 3, "ID3") == 0;
        // An MPEG frame starts with eleven set bits: a first byte of 0xff and the top three bits
        // of the second, so 0xfb passes because 0xfb & 0xe0 is 0xe0. The casts matter where char
        // is signed, as 0xff would otherwise compare as -1.
        bool frameSync = uint8_t(data[0]) == 0xff && (uint8_t(data[1]) & 0xe0) == 0xe0;
        EXPECT_TRUE(id3 || frameSync) << sound << " is not an MP3 stream";
    }
    // 64 kbit/s: 10 to 20 seconds of music take 80 to 160 kB.
    for (const char* music : {"sounds/battle.mp3", "sounds/background.mp3"}) {
        // At 8000 bytes a second the lower bound is 10 seconds; the upper one leaves 10,000 bytes
        // of room above 20 seconds.
        size_t bytes = readText(kPack + music).size();
        EXPECT_GE(bytes, 80000u) << music;
        EXPECT_LE(bytes, 170000u) << music;
    }
}

}  // namespace
