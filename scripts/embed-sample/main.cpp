// Links the game library from outside and asks it something only its own code knows: the hero's
// fight value, which rises by 100 every five levels.
#include <cstdio>

#include "data/ParamManager.h"

int main() {
    const int first = ParamManager::getRoleFight(0, 1);
    const int sixth = ParamManager::getRoleFight(0, 6);
    std::printf("embed_sample: fight %d at level 1, %d at level 6\n", first, sixth);
    return first == 1000 && sixth == 1100 ? 0 : 1;
}
