/*
 * Lays out text with a TrueType font as soon as an input changes, and turns it into pixels later,
 * when a renderer that needs them draws the label. Layout wraps the text, measures each line and
 * stores its rectangle; rasterizing writes those lines into one RGBA buffer that becomes the
 * texture. Both steps split lines into runs by the font that draws each character, so measured
 * widths and drawn positions agree. A dirty flag links the two: layout sets it and rasterizing
 * clears it.
 */
#include "engine/text/LabelTTF.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Renderer.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextWrap.h"
#include "engine/text/Utf8.h"

namespace tern {

namespace {

// A stretch of a line drawn with one font: the label's own, or a fallback for characters it lacks.
struct Run {
    // Borrowed from FontRegistry, which closes it in closeAll, so a run must not be kept past that
    // call.
    TTF_Font* font;
    std::string text;
};

// Walks the text one character at a time and extends the last run while the font stays the same. A
// word with one fallback character in its middle gives three runs; joined in order, the runs give
// back the original bytes.
std::vector<Run> splitRuns(TTF_Font* font, const std::string& text, float size) {
    std::vector<Run> runs;
    FontRegistry* fonts = FontRegistry::getInstance();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = pos;
        TTF_Font* drawing = font;
        if (utf8::sequenceLength(text, pos) == 0)
            ++pos;  // a malformed byte is left to the label's own font
        else
            drawing = fonts->fontForGlyph(font, utf8::decode(text, pos), size);
        if (runs.empty() || runs.back().font != drawing) runs.push_back({drawing, std::string()});
        runs.back().text.append(text, start, pos - start);
    }
    return runs;
}

float runWidth(const Run& run) {
    int w = 0, h = 0;
    if (run.text.empty() || TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

float textWidth(TTF_Font* font, const std::string& text, float size) {
    float width = 0;
    for (const Run& run : splitRuns(font, text, size)) width += runWidth(run);
    return width;
}

float alignedX(TextHAlignment alignment, float boxWidth, float lineWidth) {
    switch (alignment) {
        case TextHAlignment::Left:
            break;
        case TextHAlignment::Center:
            return (boxWidth - lineWidth) / 2;
        case TextHAlignment::Right:
            return boxWidth - lineWidth;
    }
    return 0;
}

// Height of the first line's top edge, with y going up. For a box of 100 and text of 40 it is 100
// for top, 70 for centre and 40 for bottom, where the last line then ends at 0.
float firstLineTop(TextVAlignment alignment, float boxHeight, float textHeight) {
    switch (alignment) {
        case TextVAlignment::Top:
            break;
        case TextVAlignment::Center:
            return (boxHeight + textHeight) / 2;
        case TextVAlignment::Bottom:
            return textHeight;
    }
    return boxHeight;
}

// Copies a rendered line (white glyphs with coverage in alpha) into the label's RGBA buffer.
void blitLine(SDL_Surface* line, int left, int top, int width, int height, std::vector<uint8_t>& rgba) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
    if (!converted) return;
    SDL_LockSurface(converted);
    const auto* src = static_cast<const uint8_t*>(converted->pixels);
    for (int y = 0; y < converted->h; ++y) {
        int row = top + y;
        if (row < 0 || row >= height) continue;
        // Clips the row to the buffer. With left = -3, a surface 8 wide and a buffer 10 wide,
        // columns 0 to 4 are written and the copy starts at source pixel 3.
        int x0 = std::max(0, left), x1 = std::min(width, left + converted->w);
        if (x1 <= x0) continue;
        // Surface rows may be padded, so the source steps by pitch, while the label's rows are
        // packed at four bytes a pixel.
        std::memcpy(&rgba[(static_cast<size_t>(row) * width + x0) * 4],
                    src + static_cast<size_t>(y) * converted->pitch + static_cast<size_t>(x0 - left) * 4,
                    static_cast<size_t>(x1 - x0) * 4);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
}

}  // namespace

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createObjectWith<LabelTTF>([&](LabelTTF& label) {
        return label.initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

bool LabelTTF::init() {
    return initWithString("", "", fontSize_, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    setAnchorPoint(Point(0.5f, 0.5f));
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    setLayoutField(text_, text);
}

void LabelTTF::setFontName(const std::string& fontName) {
    setLayoutField(fontName_, fontName);
}

void LabelTTF::setFontSize(float fontSize) {
    setLayoutField(fontSize_, fontSize);
}

void LabelTTF::setDimensions(const Size& dimensions) {
    setLayoutField(dimensions_, dimensions);
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    setLayoutField(hAlignment_, alignment);
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    setLayoutField(vAlignment_, alignment);
}

void LabelTTF::relayout() {
    lines_.clear();
    // Only marks the pixels as stale, so several changes between two draws cost one rasterization.
    pixelsDirty_ = true;
    TTF_Font* font = FontRegistry::getInstance()->getFont(fontName_, fontSize_);
    if (!font || text_.empty()) {
        // With no lines to measure, the label keeps its given dimensions, and negative ones count
        // as 0.
        setContentSize(Size(std::max(0.0f, dimensions_.width), std::max(0.0f, dimensions_.height)));
        return;
    }
    const float size = fontSize_;
    auto measure = [font, size](const std::string& piece) { return textWidth(font, piece, size); };
    std::vector<std::string> wrapped = wrapText(text_, dimensions_.width, measure);
    auto lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    float textHeight = lineHeight * static_cast<float>(wrapped.size());
    float textWidthMax = 0;
    for (const std::string& line : wrapped) textWidthMax = std::max(textWidthMax, measure(line));
    Size box(dimensions_.width > 0 ? dimensions_.width : textWidthMax,
             dimensions_.height > 0 ? dimensions_.height : textHeight);
    float top = firstLineTop(vAlignment_, box.height, textHeight);
    for (const std::string& line : wrapped) {
        float w = measure(line);
        // A line's rectangle starts at its bottom edge, so the step down comes first: with top 70
        // and line height 20 the first line covers 50 to 70.
        top -= lineHeight;
        lines_.push_back({line, Rect(alignedX(hAlignment_, box.width, w), top, w, lineHeight)});
    }
    setContentSize(box);
}

std::string LabelTTF::missingCharacters() const {
    // A character counts as drawn when the label's face or one of the glyph fallbacks has it.
    FontRegistry* fonts = FontRegistry::getInstance();
    TTF_Font* font = fonts->getFont(fontName_, fontSize_);
    const float size = fontSize_;
    // Without a font fontForGlyph returns null, and the predicate is then false for every
    // character it is asked about.
    return utf8::charactersWithout(text_, [font, fonts, size](char32_t id) {
        TTF_Font* drawing = fonts->fontForGlyph(font, id, size);
        return drawing && TTF_GlyphIsProvided32(drawing, id);
    });
}

void LabelTTF::rasterize() {
    // Cleared before the early return, so a label whose font cannot be opened does not try again
    // on every draw.
    pixelsDirty_ = false;
    const Size& box = getContentSize();
    int width = static_cast<int>(std::ceil(box.width)), height = static_cast<int>(std::ceil(box.height));
    // Looked up again because a pointer kept from layout would dangle after
    // FontRegistry::closeAll.
    TTF_Font* font = FontRegistry::getInstance()->getFont(fontName_, fontSize_);
    if (!font || width <= 0 || height <= 0) return;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (const Line& line : lines_) {
        if (line.text.empty()) continue;
        // Buffer rows count down from the top while label y counts up: in a box of 100, a line
        // whose top edge is at 70 starts at row 30.
        int top = static_cast<int>(std::lround(box.height - line.rect.getMaxY()));
        float left = line.rect.getMinX();
        for (const Run& run : splitRuns(font, line.text, fontSize_)) {
            SDL_Surface* surface =
                TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!surface) continue;
            // Runs of another face share the line's baseline.
            int shift = TTF_FontAscent(font) - TTF_FontAscent(run.font);
            blitLine(surface, static_cast<int>(std::lround(left)), top + shift, width, height, rgba);
            left += runWidth(run);
            SDL_FreeSurface(surface);
        }
    }
    if (texture_) {
        // Refills the existing texture object, so getTexture keeps returning the same one after a
        // text change.
        texture_->setPixels(width, height, std::move(rgba));
    } else {
        texture_ = Texture::createWithPixels(width, height, std::move(rgba), "label:" + text_);
    }
    ++rasterCount_;
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (lines_.empty()) return;
    if (renderer.needsPixels() && pixelsDirty_) rasterize();
    if (renderer.needsPixels() && !texture_) return;
    const Size& s = getContentSize();
    Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    // The buffer's first row is the top of the text, so the bottom corners take v = 1.
    Vertex quad[4] = {
        {nodeToWorld.apply(Point(0, 0)), Point(0, 1), tint},
        {nodeToWorld.apply(Point(s.width, 0)), Point(1, 1), tint},
        {nodeToWorld.apply(Point(0, s.height)), Point(0, 0), tint},
        {nodeToWorld.apply(Point(s.width, s.height)), Point(1, 0), tint},
    };
    renderer.drawQuad(texture_.get(), quad);
}

void LabelTTF::describe(NodeDescription& description) const {
    description.kind = "LabelTTF";
    description.extra["text"] = text_;
}

}  // namespace tern
