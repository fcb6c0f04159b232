#pragma once
// The draw of the random item a bought random tool gives the next run: a roll of 1 to 100 walks the
// table's weights in id order and takes the first id whose running total reaches the roll. The gold box
// draws from the normal table (ids 0 to 9), the diamond box from the senior table (ids 100 to 111).

class RandomItemDraw {
public:
    static constexpr int kRollMin = 1;
    static constexpr int kRollMax = 100;
    // The id a roll gives. The normal weights sum to 97: a roll beyond every total gives id 0.
    static int pick(bool senior, int roll);
    // A roll from the game's random generator, picked.
    static int draw(bool senior);
};
