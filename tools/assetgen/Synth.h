#pragma once
// Sound synthesis for the placeholder effects and music: a few recipes, each recognisable by ear
// (a rising blip for a jump, a bell for a coin, a low thud for a hit...), rendered as 16-bit mono.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct SoundDesign {
    std::string recipe;  // sweep, ding, chord, thud, swish, roar, zap, tick, music
    float seconds = 0.3f;
    std::vector<float> params;  // the recipe's numbers (frequencies in Hz, tempo in beats per minute...)
};

class Synth {
public:
    static const int kRate = 22050;
    static bool knows(const std::string& recipe);
    // Samples in -1..1; empty for an unknown recipe or a length outside 0.02..60 s.
    static std::vector<float> render(const SoundDesign& design);
    // RIFF/WAVE, PCM 16-bit mono at kRate; samples are clipped to -1..1.
    static std::string wav(const std::vector<float>& samples);
};

}  // namespace assetgen
