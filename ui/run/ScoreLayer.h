#pragma once
// The result screen that ends a run. It settles the run as it is created, before anything is drawn, so
// that whatever way the screen is left the run is stored; it then counts the figures up, marks a new
// best or a new weekly score with a medal, and its continue button leaves the run.

#include <array>

#include "ui/run/RunSettlement.h"
#include "ui/widgets/CurrentInstance.h"
#include "ui/widgets/ZoDialog.h"

namespace tern {
class LabelBMFont;
}
class GameScene;

class ScoreLayer : public ZoDialog, public CurrentInstance<ScoreLayer> {
public:
    // The count-up takes this many steps, 0.01 s apart.
    static constexpr int kCountSteps = 120;
    enum Figure { kScore = 0, kDistance = 1, kCombo = 2, kGold = 3, kFigureCount = 4 };

    static ScoreLayer* nodeWithTheGame(GameScene* scene);
    using ZoDialog::init;
    bool init(GameScene* scene);

    // While counting, shows the final figures; once they are final, leaves the run.
    void menuOnContinueCB();
    void addScoreAnimCallback();
    void addScoreEndCallback();

    bool isFinished() const { return finished; }
    const RunSettlement::Figures& getFigures() const { return figures; }
    const RunSettlement::Outcome& getOutcome() const { return outcome; }
    int getShown(Figure figure) const { return shown[figure]; }
    tern::LabelBMFont* getLabel(Figure figure) const { return labels[figure]; }

    static ScoreLayer* getCurScoreLayer() { return current(); }
    void describe(tern::NodeDescription& description) const override;

private:
    void settle();
    void buildPanel();
    void buildRows();
    void addUnstoredNote();
    void startCountUp();
    void show(Figure figure, int value);

    GameScene* gameScene = nullptr;
    RunSettlement::Figures figures;
    RunSettlement::Outcome outcome;
    std::array<int, kFigureCount> targets{};
    std::array<int, kFigureCount> shown{};
    std::array<int, kFigureCount> steps{};
    std::array<tern::LabelBMFont*, kFigureCount> labels{};
    bool finished = false;
};
