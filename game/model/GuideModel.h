#pragma once
// The tutorial's lessons as plain rules over plain values: what each step marker opens on the HUD and
// where its finger points, what the press that ends a lesson closes again, what a lock marker and the
// end close. The run's guide follows exactly these rules; the level validator and the autoplay use them
// to know which buttons a player can press where.

namespace guidemodel {

enum class Button { Jump, Attack, Skill };

// The lessons, in the order of the step markers of the tutorial's chunks.
constexpr int kStepCount = 10;

struct Step {
    Button button;   // the button the lesson opens
    bool show;       // made visible as well as pressable
    int finger;      // the HUD's pointing target: 1 jump, 2 attack, 3 skill
    int text;        // the instruction shown
    bool textFirst;  // the instruction appears before the finger
};

// The lesson of a step marker; null for an index that is no lesson.
const Step* stepAt(int index);

// Which of the HUD's lesson buttons can be pressed.
struct Locks {
    bool jump = false;
    bool attack = false;
    bool skill = false;

    bool isOpen(Button button) const;
    void set(Button button, bool open);
    // A step marker opens its lesson's button.
    void openStep(int index);
    // The press that ends a lesson: after some lessons the jump button closes, so that the next lesson
    // is the one that comes; after the fighting lessons it stays open.
    void closeAfterStep(int index);
    // A lock marker closes every lesson button.
    void forbid();
    // The end closes jump and attack.
    void finish();
};

}  // namespace guidemodel
