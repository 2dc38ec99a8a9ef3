#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace sprout {

namespace {
// Inline icons sit on the baseline, as tall as the font's em, slightly below like a glyph.
constexpr float kSpriteAscent = 0.85f;

struct Line {
    std::vector<size_t> pieces;
    float width = 0.f;  // without trailing spaces
    float ascent = 0.f;
    float height = 0.f;
    bool wrapped = false;  // begun because the line before was full (not by a line break)
};

constexpr size_t kNoBreak = static_cast<size_t>(-1);

class Builder {
  public:
    // `break_before`: the piece that starts a new line whether or not its line is full.
    Builder(float box_w, bool wrap, TextMetrics& m, size_t break_before)
        : box_w_(box_w), wrap_(wrap), m_(m), break_before_(break_before) {}

    // A line wider than this ends the layout at once: all the caller asks is whether the text
    // fits, and words are not measured past the point where it cannot.
    void GiveUpPast(float width) { give_up_ = width; }
    bool GaveUp() const { return gave_up_; }

    void Break(int px, bool bold) {
        Touch(m_.Ascent(px, bold), m_.LineSkip(px, bold));
        Finish(false);
    }
    void Sprite(int index, int px, glm::vec4 color, bool bold) {
        float w = static_cast<float>(px);
        if (NeedsWrap(w)) Finish(true);
        PlacedPiece p;
        p.kind = RunKind::Sprite;
        p.sprite = index;
        p.px = px;
        p.color = color;
        p.size = {w, w};
        Add(std::move(p), w, w, kSpriteAscent * w, m_.LineSkip(px, bold));
    }
    void Text(const std::string& text, int px, glm::vec4 color, bool bold) {
        size_t i = 0;
        while (i < text.size() && !gave_up_) {
            size_t word_end = text.find(' ', i);
            if (word_end == std::string::npos) word_end = text.size();
            size_t tok_end = text.find_first_not_of(' ', word_end);
            if (tok_end == std::string::npos) tok_end = text.size();
            std::string word = text.substr(i, word_end - i);
            std::string token = text.substr(i, tok_end - i);
            i = tok_end;
            float trimmed = word.empty() ? 0.f : m_.Width(word, px, bold);
            float full = m_.Width(token, px, bold);
            if (NeedsWrap(trimmed)) {
                Finish(true);
                if (word.empty()) continue;  // spaces that caused the wrap are not drawn
            }
            PlacedPiece p;
            p.kind = RunKind::Text;
            p.text = token;
            p.px = px;
            p.color = color;
            p.size = {full, m_.LineSkip(px, bold)};
            Add(std::move(p), trimmed, full, m_.Ascent(px, bold), m_.LineSkip(px, bold));
        }
    }
    std::vector<Line> Done() {
        if (!cur_.pieces.empty() || lines_.empty() || cur_.height > 0.f) Finish(false);
        return std::move(lines_);
    }
    std::vector<PlacedPiece> pieces;

  private:
    bool NeedsWrap(float w) const {
        return wrap_ && !cur_.pieces.empty() && (x_ + w > box_w_ + 0.01f || pieces.size() == break_before_);
    }
    void Touch(float ascent, float height) {
        cur_.ascent = std::max(cur_.ascent, ascent);
        cur_.height = std::max(cur_.height, height);
    }
    void Add(PlacedPiece p, float trimmed, float full, float ascent, float height) {
        p.position.x = x_;
        p.line = static_cast<int>(lines_.size());
        cur_.width = x_ + trimmed;
        if (cur_.width > give_up_) gave_up_ = true;
        x_ += full;
        Touch(ascent, height);
        cur_.pieces.push_back(pieces.size());
        pieces.push_back(std::move(p));
    }
    void Finish(bool wrapping) {
        lines_.push_back(cur_);
        cur_ = Line{};
        cur_.wrapped = wrapping;
        x_ = 0.f;
    }
    float box_w_;
    bool wrap_;
    TextMetrics& m_;
    size_t break_before_;
    std::vector<Line> lines_;
    Line cur_;
    float x_ = 0.f;
    float give_up_ = std::numeric_limits<float>::infinity();
    bool gave_up_ = false;
};
}  // namespace

namespace {

// A last line that wrapping left with one word on it, after lines that hold more than one word
// between them (two words stacked on two lines are balanced; a line the author broke is theirs).
bool Widowed(const std::vector<Line>& lines, const std::vector<PlacedPiece>& pieces) {
    if (lines.size() < 2 || !lines.back().wrapped || lines.back().pieces.size() != 1) return false;
    if (pieces.size() < 3) return false;
    return pieces[lines.back().pieces.front()].kind == RunKind::Text;
}

void Build(Builder& b, const std::vector<TextRun>& runs, float base_px, glm::vec4 base_color, bool bold) {
    for (const TextRun& r : runs) {
        if (b.GaveUp()) return;
        int px = std::max(1, static_cast<int>(std::lround(base_px * r.size)));
        glm::vec4 color =
            r.has_color ? glm::vec4(r.color.r, r.color.g, r.color.b, r.color.a * base_color.a) : base_color;
        switch (r.kind) {
            case RunKind::LineBreak:
                b.Break(px, bold);
                break;
            case RunKind::Sprite:
                b.Sprite(r.sprite, px, color, bold);
                break;
            case RunKind::Text:
                b.Text(r.text, px, color, bold);
                break;
        }
    }
}

}  // namespace

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, float base_px, glm::vec4 base_color, bool bold,
                            glm::vec2 box, TextAlignment alignment, bool wrap, TextMetrics& metrics) {
    int base = std::max(1, static_cast<int>(std::lround(base_px)));
    Builder b(box.x, wrap, metrics, kNoBreak);
    Build(b, runs, base_px, base_color, bold);
    std::vector<Line> lines = b.Done();
    // No word alone on the last line. First the lines are balanced: wrapped as narrow as they go
    // while keeping their number, so the words share the lines evenly and no line above is left
    // with one word either ("Nada de / fiestas hasta / los dieciocho", not "... / hasta / los
    // dieciocho").
    if (wrap && Widowed(lines, b.pieces) && lines.size() >= 3) {
        constexpr int kSteps = 8;
        float lo = box.x * 0.5f, hi = box.x;
        std::vector<Line> balanced;
        std::vector<PlacedPiece> balanced_pieces;
        for (int i = 0; i < kSteps; ++i) {
            const float mid = 0.5f * (lo + hi);
            Builder narrow(mid, wrap, metrics, kNoBreak);
            Build(narrow, runs, base_px, base_color, bold);
            std::vector<Line> tried = narrow.Done();
            if (tried.size() == lines.size()) {
                hi = mid;
                balanced = std::move(tried);
                balanced_pieces = std::move(narrow.pieces);
            } else {
                lo = mid;
            }
        }
        const bool lone_above =
            !balanced.empty() && std::any_of(balanced.begin(), balanced.end() - 1,
                                             [](const Line& l) { return l.wrapped && l.pieces.size() == 1; });
        if (!balanced.empty() && !lone_above && !Widowed(balanced, balanced_pieces)) {
            lines = std::move(balanced);
            b.pieces = std::move(balanced_pieces);
        }
    }
    // Else the line before gives its last word down when that keeps the number of lines and the
    // moved word fits beside the widow.
    if (wrap && Widowed(lines, b.pieces) && lines[lines.size() - 2].pieces.size() >= 2) {
        Builder again(box.x, wrap, metrics, lines[lines.size() - 2].pieces.back());
        Build(again, runs, base_px, base_color, bold);
        std::vector<Line> moved = again.Done();
        const bool same_count = moved.size() == lines.size();
        const bool within = std::all_of(moved.begin(), moved.end(), [&](const Line& l) {
            return l.width <= box.x + 0.01f || l.pieces.size() <= 1;
        });
        if (same_count && within && !Widowed(moved, again.pieces)) {
            lines = std::move(moved);
            b.pieces = std::move(again.pieces);
        }
    }
    TextLayoutResult out;
    out.widow = Widowed(lines, b.pieces);
    out.pieces = std::move(b.pieces);
    out.lines = static_cast<int>(lines.size());
    float total_h = 0.f, max_w = 0.f;
    for (Line& l : lines) {
        if (l.height <= 0.f) {
            l.height = metrics.LineSkip(base, bold);
            l.ascent = metrics.Ascent(base, bold);
        }
        total_h += l.height;
        max_w = std::max(max_w, l.width);
    }
    out.size = {max_w, total_h};
    float y = 0.f;
    if (alignment.vertical == VerticalAlign::Middle)
        y = (box.y - total_h) * 0.5f;
    else if (alignment.vertical == VerticalAlign::Bottom)
        y = box.y - total_h;
    for (Line& l : lines) {
        float x0 = 0.f;
        if (alignment.horizontal == HorizontalAlign::Center)
            x0 = (box.x - l.width) * 0.5f;
        else if (alignment.horizontal == HorizontalAlign::Right)
            x0 = box.x - l.width;
        float baseline = y + l.ascent;
        for (size_t i : l.pieces) {
            PlacedPiece& p = out.pieces[i];
            p.position.x += x0;
            float ascent = p.kind == RunKind::Sprite ? kSpriteAscent * p.size.y : metrics.Ascent(p.px, bold);
            p.position.y = baseline - ascent;
        }
        y += l.height;
    }
    return out;
}

namespace {
// Whether the text laid out on one line at `base_px` is no wider than `width`: what a full
// layout's width would say, from only the words up to the first line that is too wide.
bool FitsOneLine(const std::vector<TextRun>& runs, float base_px, bool bold, float width, TextMetrics& metrics) {
    Builder b(std::numeric_limits<float>::infinity(), false, metrics, kNoBreak);
    b.GiveUpPast(width);
    Build(b, runs, base_px, glm::vec4(1.f), bold);
    return !b.GaveUp();
}
}  // namespace

namespace {
constexpr float kOneLineShrink = 0.85f;
constexpr size_t kWidowSteps = 8;  // how many 5% steps a label shrinks to keep a word company
}  // namespace

namespace {

// One label's fitting: its box, its sizes, and the layouts tried on the way to the one it keeps.
struct Fitter {
    const Label& label;
    TextMetrics& metrics;
    FittedText& out;
    float base = 0.f, least = 0.f;  // pixels: the size it starts at, the smallest it may take

    TextLayoutResult Layout(int px, bool wrap) const {
        return LayoutText(label.Runs(), static_cast<float>(px), label.color, label.bold, out.inner, label.alignment,
                          wrap, metrics);
    }
    bool Inside(const TextLayoutResult& r) const {
        return r.size.x <= out.inner.x + 0.5f && r.size.y <= out.inner.y + 0.5f;
    }
    void Remember(int px, bool wrapped) const {
        label.fit_memo = {label.text, out.inner, base, least, label.wrap, px, wrapped};
        out.px = px;
    }
    // Laid out at `px` as it stands (no shrinking).
    FittedText& At(int px, bool wrap) const {
        out.px = px;
        out.layout = Layout(px, wrap);
        out.fits = Inside(out.layout);
        return out;
    }
    static int Next(int px) { return std::min(px - 1, static_cast<int>(std::floor(px * 0.95f))); }

    // The largest size from `from` down to `to` that fits, laid out wrapped or on one line. A
    // smaller size never needs more room, so the sizes are halved rather than walked: each size
    // tried is a font opened and every word shaped at it.
    bool Search(int from, int to, bool wrapped) const {
        std::vector<int> sizes;
        for (int px = from; px >= to; px = Next(px)) sizes.push_back(px);
        std::optional<TextLayoutResult> best;
        size_t lo = 0, hi = sizes.size();  // sizes[hi] and beyond fit, when `best` is set
        while (lo < hi) {
            const size_t mid = lo == 0 && !best ? 0 : lo + (hi - lo) / 2;
            // On one line a size too wide is known from the words that overflow, unmeasured past them.
            if (!wrapped &&
                !FitsOneLine(label.Runs(), static_cast<float>(sizes[mid]), label.bold, out.inner.x + 0.5f, metrics)) {
                lo = mid + 1;
                continue;
            }
            TextLayoutResult r = Layout(sizes[mid], wrapped);
            if (Inside(r)) {
                hi = mid;
                best = std::move(r);
            } else {
                lo = mid + 1;
            }
        }
        if (!best) return false;
        // A word the layout could not keep company stays alone at this size; a little smaller
        // there may be room for the word before it.
        size_t chosen = hi;
        bool chosen_wrap = wrapped;
        // (Or all of it on one line there: two words never make a widow on one line.)
        for (size_t k = hi + 1; wrapped && best->widow && k < sizes.size() && k <= hi + kWidowSteps; ++k)
            for (bool wrap_there : {true, false}) {
                TextLayoutResult r = Layout(sizes[k], wrap_there);
                if (Inside(r) && !r.widow) {
                    chosen = k;
                    chosen_wrap = wrap_there;
                    best = std::move(r);
                    break;
                }
            }
        Remember(sizes[chosen], chosen_wrap);
        out.layout = std::move(*best);
        return true;
    }
};

}  // namespace

FittedText FitLabel(const Label& label, glm::vec2 box_px, float scale, TextMetrics& metrics) {
    FittedText out;
    const glm::vec2 pad = label.fit_to_box ? label.padding * scale : glm::vec2(0.f);
    out.origin = pad;
    out.inner = glm::max(box_px - pad * 2.f, glm::vec2(1.f));
    // The player's text size enlarges the authored size; the minimum stays the authored one, so
    // a label with no room for the larger text shrinks back rather than leave its box.
    Fitter fit{label, metrics, out};
    fit.base = label.StartFontSize() * scale;
    fit.least = std::min(fit.base, label.MinFontSize() * scale);
    const int top = std::max(1, static_cast<int>(std::lround(fit.base)));
    if (!label.fit_to_box) return fit.At(top, label.wrap);
    const int bottom = std::max(1, static_cast<int>(std::lround(fit.least)));
    const Label::FitMemo& memo = label.fit_memo;
    if (memo.text == label.text && memo.box == out.inner && memo.base_px == fit.base && memo.min_px == fit.least &&
        memo.wrap == label.wrap)
        return fit.At(memo.px, memo.wrapped);
    // One line first, shrinking a little (a short text that just misses stays on one line), then
    // wrapped down to the minimum; a label that does not wrap shrinks on one line instead.
    // A label started at its group's size does not shrink on one line: the group chose that size
    // as the one every caption fits at, wrapped or not.
    const bool from_group = label.shared_size > 0.f && label.shared_size < label.ResolvedFontSize();
    const int one_line_floor = from_group ? top : std::max(bottom, static_cast<int>(std::lround(top * kOneLineShrink)));
    if (fit.Search(top, one_line_floor, false)) return out;
    if (label.wrap ? fit.Search(top, bottom, true) : fit.Search(one_line_floor, bottom, false)) return out;
    fit.Remember(bottom, label.wrap);
    out.layout = fit.Layout(bottom, label.wrap);
    out.fits = false;
    return out;
}

}  // namespace sprout
