#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace sprout {

enum class RunKind { Text, Sprite, LineBreak };

// One piece of a label after its tags are read: text in one size and colour, an inline
// icon, or a line break.
struct TextRun {
    RunKind kind = RunKind::Text;
    std::string text;
    int sprite = -1;   // index into SpriteTable for Sprite runs
    float size = 1.f;  // fraction of the label's font size
    bool has_color = false;
    glm::vec4 color{1.f};  // used when has_color; else the label's colour
    bool operator==(const TextRun&) const = default;
};

// Reads the tags labels understand: <sprite=N>, <size=P%> </size>, <color=#rrggbb>
// <color=#rrggbbaa> <color=name> </color>, <br>. Tag names ignore case. Anything else in
// angle brackets stays as literal text; tags left open run to the end; a closing tag with
// nothing open is dropped. Nested sizes are percentages of the label's size, not of the
// outer tag. A newline in the text is a line break too. With rich = false all is literal.
std::vector<TextRun> ParseRichText(std::string_view text, bool rich = true);
// The runs' text without tags: line breaks as "\n", sprites as nothing.
std::string PlainText(const std::vector<TextRun>& runs);
// "#rgb"-style hex (6 or 8 digits after '#') or a colour name (black, white, red, green,
// blue, yellow, orange, purple, grey/gray).
bool ParseColor(std::string_view text, glm::vec4& out);

// Inline icons by index. Index 0 is the coin; the game may add or replace entries.
class SpriteTable {
  public:
    static const std::string& Path(int index);  // empty when out of range
    static int Add(std::string path);           // index of the new entry
    static void Set(int index, std::string path);
    static int Count();
    static void Reset();  // back to the built-in entries
};

}  // namespace sprout
