#pragma once
// A run on the generated asset pack: its armatures with their movements and key-frame events, its
// sprite sheets, sounds and level chunks. The hero and the run controller are held
// still so that each test places the hero where it wants it; the enemies, projectiles and effects keep
// running frame by frame.

#include <gtest/gtest.h>

#include <string>

#include "data/ParamManager.h"
#include "engine/armature/Armature.h"
#include "game/actors/BulletBase.h"
#include "game/actors/CloseEnemy.h"
#include "game/actors/RemoteEnemy.h"
#include "net/NetDataMgr.h"
#include "tests/game/run/RunTestEnv.h"
#include "tests/server/LoopbackProcess.h"

class CombatTestEnv : public RunTestEnv {
protected:
    static constexpr float kGroundY = 200;

    void SetUp() override {
        RunTestEnv::SetUp();
        // A run's end uploads it: to a free loopback port, never the asset pack's server.
        NetDataMgr::getInstance()->setBaseUrl("http://127.0.0.1:" +
                                              std::to_string(testsupport::freeLoopbackPort()));
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_BINARY_DIR "/assets");
        ASSERT_TRUE(tern::FileUtils::getInstance()->isFileExist("armature/wuren.xml"))
            << "the armatures come from the build's asset pack";
    }

    // A normal run (or the tutorial) with the hero at (heroX, kGroundY) and the layer unscrolled. The
    // enemies of the first chunk and their shots are cleared away, so that each test sets its own fight.
    void startStill(bool guide = false, float heroX = 300) {
        scene_ = startRun(guide);
        game_ = scene_->getGameLayer();
        hero_ = game_->getHero();
        hero_->pauseSchedulerAndActions();
        game_->pauseSchedulerAndActions();
        game_->setPositionX(0);
        hero_->setPosition(heroX, kGroundY);
        game_->removeAllEnemies();
        while (!game_->getEnemyBullets()->empty()) game_->getEnemyBullets()->at<BulletBase>(0)->getRemoved();
    }

    // An enemy of a table row, placed and listed as the run controller does.
    template <typename Enemy>
    Enemy* addEnemy(int row, float x, float y = kGroundY) {
        Enemy* enemy = Enemy::nodeWithTheGame(game_, ParamManager::getEnemyBase(row));
        EXPECT_NE(enemy, nullptr);
        if (!enemy) return nullptr;
        enemy->setPosition(x, y);
        game_->addChild(enemy, GameLayer::kEnemyZ);
        game_->getEnemyArr()->addObject(enemy);
        return enemy;
    }

    static std::string movementOf(const tern::Armature* armature) {
        return armature->getAnimation()->getCurrentMovementID();
    }
    static std::string movementOf(const RoleBase* role) { return movementOf(role->getArmature()); }
    static bool isChildOf(const tern::Node* node, const tern::Node* parent) {
        return node->getParent() == parent;
    }
    size_t soundCount(const std::string& name) const {
        size_t n = 0;
        for (const std::string& s : soundCalls("playEffect")) n += s == name + " loop=0" ? 1 : 0;
        return n;
    }

    GameScene* scene_ = nullptr;
    GameLayer* game_ = nullptr;
    Player* hero_ = nullptr;
};
