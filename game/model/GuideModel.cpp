#include "game/model/GuideModel.h"

namespace guidemodel {

namespace {

// Six lessons of jumping (a tap, a gap, two taps, a ceiling, letting go of it, running on), two of
// attacking, the skill, and the attack on the boss.
const Step kSteps[kStepCount] = {
    {Button::Jump, true, 1, 1, false},   {Button::Jump, false, 1, 2, false},
    {Button::Jump, false, 1, 3, false},  {Button::Jump, false, 1, 4, false},
    {Button::Jump, false, 1, 5, false},  {Button::Jump, false, 1, 6, false},
    {Button::Attack, true, 2, 7, false}, {Button::Attack, true, 2, 8, false},
    {Button::Skill, true, 3, 9, false},  {Button::Attack, false, 2, 10, true},
};

}  // namespace

const Step* stepAt(int index) {
    return index >= 0 && index < kStepCount ? &kSteps[index] : nullptr;
}

bool Locks::isOpen(Button button) const {
    switch (button) {
        case Button::Attack:
            return attack;
        case Button::Skill:
            return skill;
        case Button::Jump:
            break;
    }
    return jump;
}

void Locks::set(Button button, bool open) {
    switch (button) {
        case Button::Attack:
            attack = open;
            return;
        case Button::Skill:
            skill = open;
            return;
        case Button::Jump:
            jump = open;
            return;
    }
}

void Locks::openStep(int index) {
    if (const Step* step = stepAt(index)) set(step->button, true);
}

// After the single jump over a gap, the jump to the ceiling and the letting go, the hero runs on without
// jumping until the next lesson.
void Locks::closeAfterStep(int index) {
    switch (index) {
        case 1:
        case 3:
        case 4:
            jump = false;
            break;
        case 6:
        case 7:
        case 8:
        case 9:
            jump = true;
            break;
        default:
            break;
    }
}

void Locks::forbid() {
    jump = attack = skill = false;
}

void Locks::finish() {
    jump = attack = false;
}

}  // namespace guidemodel
