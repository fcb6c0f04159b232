#pragma once
// The tutorial's lessons: a step marker pauses the world and opens one button of the HUD with a finger
// pointing at it; the lesson's end resumes the world and closes again what the next lesson must not
// use yet. The end marker's farewell closes the tutorial.

class GameLayer;

class RunGuide {
public:
    explicit RunGuide(GameLayer& layer) : layer_(layer) {}

    void startStep(int index);
    void stopStep();
    void finish();
    int getIndex() const { return index_; }

private:
    void openButtons(int index);

    GameLayer& layer_;
    int index_ = -1;
};
