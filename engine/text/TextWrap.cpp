/*
 * Splits text into paragraphs at line breaks and fills each one greedily into lines no wider than
 * the box. wrapText cuts the paragraphs and hands them to one ParagraphWrapper, which appends
 * finished lines to the shared output. The line being filled lives in line_, which is empty again
 * after each paragraph.
 */
#include "engine/text/TextWrap.h"

#include "engine/text/Utf8.h"

namespace tern {

namespace {

class ParagraphWrapper {
public:
    ParagraphWrapper(float maxWidth, const TextMeasure& measure, std::vector<std::string>& out)
        : maxWidth_(maxWidth), measure_(measure), out_(out) {}

    // Takes a run of spaces and the word after it as one step. At one unit per character and a
    // width of 5, "ab cd ef" fills "ab cd", then starts "ef", since adding it would need 8. The
    // final push also keeps an empty paragraph as a blank line.
    void wrap(const std::string& paragraph) {
        size_t pos = 0;
        while (pos < paragraph.size()) {
            size_t spaceEnd = paragraph.find_first_not_of(' ', pos);
            if (spaceEnd == std::string::npos) spaceEnd = paragraph.size();
            size_t wordEnd = paragraph.find(' ', spaceEnd);
            if (wordEnd == std::string::npos) wordEnd = paragraph.size();
            addWord(paragraph.substr(pos, spaceEnd - pos), paragraph.substr(spaceEnd, wordEnd - spaceEnd));
            pos = wordEnd;
        }
        out_.push_back(line_);
        line_.clear();
    }

private:
    bool fits(const std::string& text) const { return measure_(text) <= maxWidth_; }

    void addWord(const std::string& spaces, const std::string& word) {
        if (fits(line_ + spaces + word)) {
            line_ += spaces + word;
            return;
        }
        if (!line_.empty()) {
            out_.push_back(line_);
            line_.clear();
        }
        if (fits(word)) {
            line_ = word;
            return;
        }
        splitLongWord(word);
    }

    // Character by character; a line always takes at least one character so that wrapping ends.
    void splitLongWord(const std::string& word) {
        // line_ is empty on entry, as addWord has just flushed it. The last piece stays in line_,
        // so the next word can join it: "abcdefg" at width 3 emits "abc" and "def" and keeps "g".
        for (size_t pos = 0; pos < word.size();) {
            size_t n = utf8::sequenceLength(word, pos);
            // A malformed byte counts as one character; without this step pos would stand still.
            if (n == 0) n = 1;
            std::string ch = word.substr(pos, n);
            if (!line_.empty() && !fits(line_ + ch)) {
                out_.push_back(line_);
                line_.clear();
            }
            line_ += ch;
            pos += n;
        }
    }

    float maxWidth_;
    const TextMeasure& measure_;
    std::vector<std::string>& out_;
    std::string line_;
};

}  // namespace

// Text ending in a line break gives a last empty line, and empty text gives one empty line.
// Without a positive width, measure is not called.
std::vector<std::string> wrapText(const std::string& text, float maxWidth, const TextMeasure& measure) {
    std::vector<std::string> lines;
    ParagraphWrapper wrapper(maxWidth, measure, lines);
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (maxWidth > 0) {
            wrapper.wrap(paragraph);
        } else {
            lines.push_back(paragraph);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace tern
