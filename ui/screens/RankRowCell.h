#pragma once
// One row of a ranking board, as the hub's weekly lists and the settlement's final lists show it: the
// place (a cup for the first three), the nickname, the board's value, the hero's head and, in the hub,
// the hero's level. A table recycles its cells, so the children are built once and only refilled.

#include <cstddef>

#include "engine/widgets/TableViewCell.h"
#include "net/RankRecords.h"

namespace tern {
class TableView;
}  // namespace tern

class RankRowCell : public tern::TableViewCell {
public:
    enum ChildTag {
        kBackgroundTag = 101,
        kCupTag = 102,
        kPlaceTag = 103,
        kNickTag = 104,
        kValueTag = 105,
        kHeadTag = 106,
        kLevelTag = 107,
    };
    static constexpr float kWidth = 305;
    static constexpr float kHeight = 61;
    // The places that show a cup.
    static constexpr size_t kCupRows = 3;
    // Heroes whose head pictures exist; a row naming another shows the first hero's.
    static constexpr int kHeroCount = 3;

    static RankRowCell* create(bool showsLevel);
    bool init(bool showsLevel);
    // The table's free cell, or a new one.
    static RankRowCell* dequeueOrCreate(tern::TableView* table, bool showsLevel);

    // Shows the record at the row (0 = first place). A row past the players the server sent shows the
    // empty record: the place, no nick, value 0, the first hero at level 0.
    void fill(size_t row, const _RankBaseData& record);

    void describe(tern::NodeDescription& description) const override;
};
