#pragma once
// The plain records of the balance tables: enemies, heroes and the random bonuses drawn before a run.
// Strings are literals so that every table is constant data, ready before any code runs.

#include "engine/base/Geometry.h"

// One enemy kind. Boxes are relative to the enemy's position; the enemy faces left, so its attack and
// range boxes reach out to the left of it.
struct _EnemyParam {
    int id;
    float hp;             // hit points, turned into an integer by the enemy
    float perfectWidth;   // width of the zone in which a hero attack is a perfect hit
    tern::Rect hitBox;    // the enemy's body
    tern::Rect attBox;    // what its attack hits
    tern::Rect rangeBox;  // where a hero makes it start attacking
    const char* armName;  // armature name
};

// One playable hero.
struct _RoleInfo {
    int id;
    int maxLv;
    int skillId;           // the hero's special skill; -1 none
    const char* animName;  // armature name, also naming its head and weapon art
};

// One random bonus. Kinds: 1 start sprint, 2 more gold, 3 a hero at full level, 4 more score, 5 more
// flying items, 6 multiplied kill score, 7 more attack, 8 a protecting shield. Only the start sprint
// reads `value`; every other effect is fixed by id.
struct _RandomItem {
    int id;
    int kind;
    int weight;  // chance in percent within its table's draw
    int value;
    const char* desc;  // text-table key of the description
    const char* icon;  // sprite-sheet frame of the icon
};
