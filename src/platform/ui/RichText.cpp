/*
 * Turns label markup into a flat list of styled runs and keeps the table of inline icon paths.
 * ParseRichText walks the text from one angle bracket to the next; ApplyTag either changes the
 * Builder's size and colour stacks or adds a run, and a tag it refuses goes back in as literal
 * text. Sprite runs carry only an index, which is not checked against the table while parsing. The
 * table is one list shared by the whole process, so a change to it also affects runs parsed
 * earlier.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>

#include "platform/compat/CharConv.h"
#include "platform/services/HexColour.h"

namespace sprout {

namespace {

// Being a local static, the table is built on first use, so it is ready even for code that runs
// during static initialisation. Reset repeats the starting entry, so the two must change together.
std::vector<std::string>& Table() {
    static std::vector<std::string> table{"ui/coin.svg"};
    return table;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes of UTF-8 text can be. The length never changes, and ApplyTag relies on that.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "150%" gives 1.5. A bare "%" and trailing junk such as "50x%" are refused, and the negated
// comparison also turns away NaN. On failure out is left alone.
bool ParsePercent(std::string_view v, float& out) {
    if (v.size() < 2 || v.back() != '%') return false;
    v.remove_suffix(1);
    float f = 0;
    auto [p, ec] = FloatFromChars(v.data(), v.data() + v.size(), f);
    if (ec != std::errc() || p != v.data() + v.size() || !(f >= 0.f) || f > 10000.f) return false;
    out = f / 100.f;
    return true;
}

// Six digits at most keeps the value well inside an int. A refused value may still have written
// out: "12x" leaves 12 there, so use it only on true.
bool ParseIndex(std::string_view v, int& out) {
    if (v.empty() || v.size() > 6) return false;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && p == v.data() + v.size() && out >= 0;
}

class Builder {
  public:
    void Text(std::string_view s) {
        for (char c : s) {
            if (c == '\r') continue;
            if (c == '\n') {
                Break();
                continue;
            }
            // Text joins the last run while the style is unchanged, so "a < b", which arrives in
            // three pieces, still ends as one run.
            if (runs.empty() || runs.back().kind != RunKind::Text || !SameStyle(runs.back()))
                runs.push_back(Styled(RunKind::Text));
            runs.back().text += c;
        }
    }
    void Break() { runs.push_back(Styled(RunKind::LineBreak)); }
    void Sprite(int index) {
        TextRun r = Styled(RunKind::Sprite);
        r.sprite = index;
        runs.push_back(r);
    }
    std::vector<float> sizes;
    std::vector<glm::vec4> colors;
    std::vector<TextRun> runs;

  private:
    TextRun Styled(RunKind kind) const {
        TextRun r;
        r.kind = kind;
        r.size = sizes.empty() ? 1.f : sizes.back();
        if (!colors.empty()) {
            r.has_color = true;
            r.color = colors.back();
        }
        return r;
    }
    // Colours are compared only when both sides have one; otherwise the run's colour field means
    // nothing.
    bool SameStyle(const TextRun& r) const {
        TextRun s = Styled(RunKind::Text);
        return r.size == s.size && r.has_color == s.has_color && (!r.has_color || r.color == s.color);
    }
};

// Applies one tag; false when it is not one of ours (the caller keeps it as text).
bool ApplyTag(std::string_view tag, Builder& b) {
    std::string low = Lower(tag);
    if (low == "br") {
        b.Break();
        return true;
    }
    if (low == "/size") {
        if (!b.sizes.empty()) b.sizes.pop_back();
        return true;
    }
    if (low == "/color") {
        if (!b.colors.empty()) b.colors.pop_back();
        return true;
    }
    // The position is found in tag but also used to cut low, which works because both have the
    // same length. Nothing is trimmed, so "size =50%" has the name "size " and is refused.
    auto eq = tag.find('=');
    if (eq == std::string_view::npos) return false;
    std::string name = low.substr(0, eq);
    std::string_view value = tag.substr(eq + 1);
    if (name == "sprite") {
        int index = 0;
        if (!ParseIndex(value, index)) return false;
        b.Sprite(index);
        return true;
    }
    if (name == "size") {
        float f = 0;
        if (!ParsePercent(value, f)) return false;
        b.sizes.push_back(f);
        return true;
    }
    if (name == "color") {
        glm::vec4 c;
        if (!ParseColor(value, c)) return false;
        b.colors.push_back(c);
        return true;
    }
    return false;
}

}  // namespace

bool ParseColor(std::string_view text, glm::vec4& out) {
    if (!text.empty() && text[0] == '#') return ParseHexColour(text, out);
    static const struct {
        const char* name;
        glm::vec4 color;
    } kNames[] = {
        {"black", {0.f, 0.f, 0.f, 1.f}},   {"white", {1.f, 1.f, 1.f, 1.f}},
        {"red", {1.f, 0.f, 0.f, 1.f}},     {"green", {0.f, 1.f, 0.f, 1.f}},
        {"blue", {0.f, 0.f, 1.f, 1.f}},    {"yellow", {1.f, 0.92f, 0.016f, 1.f}},
        {"orange", {1.f, 0.5f, 0.f, 1.f}}, {"purple", {0.63f, 0.125f, 0.94f, 1.f}},
        {"grey", {0.5f, 0.5f, 0.5f, 1.f}}, {"gray", {0.5f, 0.5f, 0.5f, 1.f}},
    };
    std::string low = Lower(text);
    for (auto& n : kNames)
        if (low == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, bool rich) {
    Builder b;
    if (!rich) {
        // Literal text still goes through the Builder, so newlines become line breaks and carriage
        // returns are dropped here too.
        b.Text(text);
        return std::move(b.runs);
    }
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            b.Text(text.substr(i));
            break;
        }
        b.Text(text.substr(i, open - i));
        size_t close = text.find('>', open + 1);
        size_t next_open = text.find('<', open + 1);
        // In "a<b<br>" the first '<' meets another '<' before any '>', so it is kept as text and
        // scanning resumes right after it, which lets the <br> be read.
        if (close == std::string_view::npos || (next_open != std::string_view::npos && next_open < close)) {
            // A lone '<' is just a character.
            b.Text(text.substr(open, 1));
            i = open + 1;
            continue;
        }
        std::string_view tag = text.substr(open + 1, close - open - 1);
        if (!ApplyTag(tag, b)) b.Text(text.substr(open, close - open + 1));
        i = close + 1;
    }
    // The move is needed because a member of a local object is not moved out on return by itself;
    // without it the runs would be copied.
    return std::move(b.runs);
}

std::string PlainText(const std::vector<TextRun>& runs) {
    std::string out;
    for (auto& r : runs) {
        if (r.kind == RunKind::Text)
            out += r.text;
        else if (r.kind == RunKind::LineBreak)
            out += '\n';
    }
    return out;
}

// The result refers into the table, so do not hold it across Add, Set or Reset, which may move or
// replace the strings.
const std::string& SpriteTable::Path(int index) {
    static const std::string empty;
    auto& t = Table();
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : empty;
}

int SpriteTable::Add(std::string path) {
    Table().push_back(std::move(path));
    return static_cast<int>(Table().size()) - 1;
}

void SpriteTable::Set(int index, std::string path) {
    if (index < 0) return;
    auto& t = Table();
    // Growing leaves empty paths in the gap: setting index 4 in a table of one makes the count 5,
    // with 1 to 3 reading as empty, just like an index out of range.
    if (index >= static_cast<int>(t.size())) t.resize(index + 1);
    t[index] = std::move(path);
}

int SpriteTable::Count() { return static_cast<int>(Table().size()); }

void SpriteTable::Reset() { Table() = {"ui/coin.svg"}; }

}  // namespace sprout
