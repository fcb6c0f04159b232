/*
 * Maps power-up types to names and HUD words, and judges from the hero's holdings whether a pickup
 * is wasted.
 */
#include "game/model/PickupModel.h"

namespace pickupmodel {

const char* powerUpName(int type) {
    switch (type) {
        case kSprint:
            return "sprint";
        case kShield:
            return "shield";
        case kMagnet:
            return "magnet";
        case kInvincible:
            return "invincible";
        default:
            return nullptr;
    }
}

// In type order the words run 3, 2, 1, 4, so no fixed offset can replace the switch.
int wordOf(int type) {
    switch (type) {
        case kSprint:
            return 3;
        case kShield:
            return 2;
        case kMagnet:
            return 1;
        case kInvincible:
            return 4;
        default:
            return -1;
    }
}

// Every other type, kInvincible and kRandomPowerUp included, is never wasted.
bool isWasted(int type, const Holding& holding) {
    return (type == kSprint && holding.sprinting) || (type == kMagnet && holding.magnet) ||
           (type == kShield && holding.shield);
}

}  // namespace pickupmodel
