/*
 * Turns a projectile's hit on a role into the hero's hit show and kill score, then lets the
 * inherited handling hurt it.
 */
#include "game/actors/HeroBullet.h"

#include "game/GameLayer.h"
#include "game/actors/EnemyBase.h"
#include "game/actors/Player.h"

void HeroBullet::doHitRole(RoleBase* role) {
    tern::RefPtr<RoleBase> keep(role);
    Player* hero = getGameLayer() ? getGameLayer()->getHero() : nullptr;
    auto* enemy = dynamic_cast<EnemyBase*>(role);
    if (hero) {
        hero->playAnimPlayerAtt(HeroAttack::kGeneralHitShow, getHeroHitPoint(role));
        if (!enemy || enemy->getEnemyId() != EnemyBase::kBossId) hero->doKillEnemy(0, 0);
    }
    BulletBase::doHitRole(role);
    // Last, because countKill skips an enemy that is not dead yet.
    if (hero) hero->countKill(role, killMeans());
}

tern::Array* HeroBullet::getOwnList() const {
    return gameLayer->getPlayerBullets();
}
