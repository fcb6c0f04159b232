#pragma once
// Breaks text into lines: at every "\n", and, inside a box, before the word that would pass its width.

#include <functional>
#include <string>
#include <vector>

namespace tern {

// Width of a piece of text in points.
using TextMeasure = std::function<float(const std::string&)>;

// With `maxWidth` > 0 a line takes words while they fit; the spaces where it breaks are dropped, and a
// word wider than the box alone is split between characters. Text without spaces (CJK) breaks anywhere.
std::vector<std::string> wrapText(const std::string& text, float maxWidth, const TextMeasure& measure);

}  // namespace tern
