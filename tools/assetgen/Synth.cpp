/*
 * Computes sounds sample by sample from a named recipe and packs them as 16-bit mono WAVE data.
 * render() looks the recipe up and calls it once per sample with the time in seconds, plus a phase
 * and a noise source that live for the whole sound. Because recipes advance that shared state,
 * samples must be computed in order from the first. Both start afresh in each call, so equal
 * designs give equal samples.
 */
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace assetgen {

namespace {

const float kTau = 6.2831853f;

float param(const SoundDesign& s, size_t i, float fallback) {
    return i < s.params.size() ? s.params[i] : fallback;
}

// A fixed linear-congruential noise source, so that every build writes the same bytes.
struct Noise {
    uint32_t state = 12345;
    float next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^23 give 0 to just under 2, so the result lies in [-1, 1).
        return (state >> 8) / float(1 << 23) - 1.0f;
    }
};

float envelope(float t, float length, float attack) {
    if (t < attack) return t / attack;
    return std::max(0.0f, 1.0f - (t - attack) / std::max(0.001f, length - attack));
}

float square(float phase) {
    return std::fmod(phase, 1.0f) < 0.5f ? 0.6f : -0.6f;
}

using Recipe = std::function<float(const SoundDesign&, float t, float& phase, Noise&)>;

float sweep(const SoundDesign& s, float t, float& phase, Noise&) {
    float f = param(s, 0, 400) + (param(s, 1, 900) - param(s, 0, 400)) * t / s.seconds;
    // Phase counts cycles and is summed step by step: with a changing pitch, frequency times time
    // would give the wrong pitch. By default the sweep passes 650 Hz halfway from 400 to 900.
    phase += f / Synth::kRate;
    float wave = param(s, 2, 0) > 0 ? square(phase) : std::sin(kTau * phase);
    return wave * envelope(t, s.seconds, 0.01f);
}

float ding(const SoundDesign& s, float t, float&, Noise&) {
    float f = param(s, 0, 1320);
    float decay = std::exp(-t * 9.0f);
    // The second number is the time at which a tone a fifth higher joins in; zero or a missing
    // number leaves it out.
    float second = t > param(s, 1, 0) && param(s, 1, 0) > 0 ? std::sin(kTau * f * 1.5f * t) : 0.0f;
    return (0.7f * std::sin(kTau * f * t) + 0.3f * std::sin(kTau * f * 2.76f * t) + 0.5f * second) * decay;
}

float chord(const SoundDesign& s, float t, float&, Noise&) {
    // The notes start one after another (an arpeggio) and ring together.
    float out = 0;
    // Without numbers a single note at 523 Hz is played.
    size_t n = std::max<size_t>(1, s.params.size());
    for (size_t i = 0; i < n; ++i) {
        float start = s.seconds * 0.15f * i;
        // Start times only grow, so no later note can have begun either. In a one-second sound the
        // third note starts at 0.3 s.
        if (t < start) break;
        float f = param(s, i, 523);
        out += std::sin(kTau * f * (t - start)) * std::exp(-(t - start) * 4.0f) / n;
    }
    return out * 1.6f;
}

float thud(const SoundDesign& s, float t, float& phase, Noise& noise) {
    // The pitch drops to half by the end, from 120 to 60 Hz by default.
    float f = param(s, 0, 120) * (1.0f - 0.5f * t / s.seconds);
    phase += f / Synth::kRate;
    float body = std::sin(kTau * phase) * std::exp(-t * 12.0f);
    float click = noise.next() * std::exp(-t * 60.0f) * param(s, 1, 0.5f);
    return body + click;
}

// Filtered noise; `low` is the filter's state, kept where the other recipes keep their phase.
float swish(const SoundDesign& s, float t, float& low, Noise& noise) {
    // The filter opens from 0.05 to 0.45 at the middle of the sound and closes again, which makes
    // the noise swell and fade in brightness.
    float cutoff = 0.05f + 0.4f * std::sin(3.14159f * t / s.seconds);
    low += cutoff * (noise.next() - low);
    return low * 2.5f * envelope(t, s.seconds, s.seconds * 0.3f);
}

float roar(const SoundDesign& s, float t, float& phase, Noise& noise) {
    // The pitch wavers by 8 percent, seven times a second.
    float f = param(s, 0, 90) * (1.0f + 0.08f * std::sin(kTau * 7 * t));
    phase += f / Synth::kRate;
    float saw = 2.0f * std::fmod(phase, 1.0f) - 1.0f;
    return (0.6f * saw + 0.3f * noise.next()) * envelope(t, s.seconds, 0.08f);
}

float zap(const SoundDesign& s, float t, float&, Noise& noise) {
    // The noise is at full level for 40 percent of each 1/37 s and at 0.3 for the rest.
    float crackle = std::fmod(t * 37.0f, 1.0f) < 0.4f ? 1.0f : 0.3f;
    return noise.next() * crackle * std::exp(-t * param(s, 0, 4.0f));
}

float tick(const SoundDesign& s, float t, float&, Noise&) {
    return std::sin(kTau * param(s, 0, 1000) * t) * std::exp(-t * 40.0f);
}

// Music: a bass line and a melody on a pentatonic scale over whole bars, so the end meets the start.
// The melody is chosen by a fixed sequence from the seed; the length is rounded to whole bars.
float music(const SoundDesign& s, float t, float&, Noise& noise) {
    float bpm = param(s, 0, 120), root = param(s, 1, 220);
    int seed = int(param(s, 2, 1));
    static const int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    float beat = 60.0f / bpm;
    int step = int(t / (beat / 2));  // eighth notes
    float inStep = t - step * (beat / 2);
    // The hash depends only on the seed and the step within 32 eighth notes, so the melody repeats
    // every four bars, as the bass does. Unsigned overflow simply wraps.
    uint32_t h = uint32_t(step % 32) * 2654435761u + uint32_t(seed) * 40503u;
    int degree = kScale[(h >> 13) % 8];
    float lead = std::sin(kTau * root * 2 * std::pow(2.0f, degree / 12.0f) * t) * std::exp(-inStep * 6.0f);
    static const int kBass[] = {0, 0, 5, 7};
    int bar = int(t / (beat * 4)) % 4;
    float bassF = root / 2 * std::pow(2.0f, kBass[bar] / 12.0f);
    float bass = (std::fmod(bassF * t, 1.0f) < 0.5f ? 0.5f : -0.5f) * std::exp(-std::fmod(t, beat) * 3.0f);
    // Only the odd eighth notes draw noise, so the source does not advance on the others.
    float hat = step % 2 ? noise.next() * std::exp(-inStep * 80.0f) * 0.4f : 0.0f;
    return 0.45f * lead + 0.35f * bass + hat;
}

// knows() and render() share this table, so a recipe added here is accepted by both.
const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> table = {{"sweep", sweep}, {"ding", ding},   {"chord", chord},
                                                        {"thud", thud},   {"swish", swish}, {"roar", roar},
                                                        {"zap", zap},     {"tick", tick},   {"music", music}};
    return table;
}

void put16(std::string& out, uint16_t v) {
    out += char(v & 0xff), out += char(v >> 8);
}
void put32(std::string& out, uint32_t v) {
    put16(out, uint16_t(v & 0xffff)), put16(out, uint16_t(v >> 16));
}

}  // namespace

bool Synth::knows(const std::string& recipe) {
    return recipes().count(recipe) != 0;
}

std::vector<float> Synth::render(const SoundDesign& design) {
    auto it = recipes().find(design.recipe);
    // Written as a negated range so that a NaN length is refused too.
    if (it == recipes().end() || !(design.seconds >= 0.02f && design.seconds <= 60.0f)) return {};
    SoundDesign s = design;
    if (s.recipe == "music") {
        float bar = 4 * 60.0f / param(s, 0, 120);
        // At 120 beats per minute a bar lasts 2 s, so 15 s is 7.5 bars, rounded to 8 and 16 s. The
        // copy carries the new length to the recipe; at least one bar is kept.
        s.seconds = std::max(1.0f, std::round(s.seconds / bar)) * bar;
    }
    size_t count = size_t(s.seconds * kRate);
    std::vector<float> out(count);
    float phase = 0;
    Noise noise;
    for (size_t i = 0; i < count; ++i) out[i] = 0.8f * it->second(s, float(i) / kRate, phase, noise);
    return out;
}

std::string Synth::wav(const std::vector<float>& samples) {
    std::string out = "RIFF";
    uint32_t data = uint32_t(samples.size() * 2);
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header minus 8 is 36.
    put32(out, 36 + data);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, data);
    // Recipes can go beyond 1, and without the clamp such peaks would wrap round to the opposite
    // sign in 16 bits.
    for (float v : samples) put16(out, uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
    return out;
}

}  // namespace assetgen
