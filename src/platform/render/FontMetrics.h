#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/render/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace sprout {

// Measurements from the game's own fonts (DejaVu Sans through SDL_ttf; SPROUT_FONT and
// SPROUT_FONT_BOLD override the files). Needs no window, so the layout check measures text
// exactly as the window draws it, also in a headless run.
class FontMetrics final : public TextMetrics {
  public:
    FontMetrics();
    ~FontMetrics() override;
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    // The font at that pixel size (bold falls back to regular); null when no font file is found.
    // Valid until the next call: only the sizes used last stay open (text that grows in an
    // animation passes through many).
    TTF_Font* Font(int px, bool bold);
    float Width(std::string_view text, int px, bool bold) override;
    float Ascent(int px, bool bold) override;
    float LineSkip(int px, bool bold) override;

    // One instance for code that measures without a renderer of its own.
    static FontMetrics& Shared();

  private:
    bool ttf_inited_ = false;
    bool missing_logged_ = false;
    struct Open {
        TTF_Font* font = nullptr;
        bool owned = true;  // false: the regular font standing in for a missing bold one
        uint64_t used = 0;
    };
    std::map<std::pair<bool, int>, Open> fonts_;
    uint64_t clock_ = 0;
    std::map<bool, std::string> files_;  // the font files' bytes, regular and bold; outlive the fonts
    // Shaping a word costs thousands of instructions and layouts measure the same words at the
    // same sizes again and again (every size tried while fitting, every card of a level): widths
    // are remembered by weight, size and text (not by font: sizes close and open again), and
    // forgotten all at once when there are many.
    static constexpr size_t kMaxRememberedWidths = 8192;  // under a megabyte
    std::unordered_map<std::string, float> widths_;
    std::string width_key_;
};

}  // namespace sprout
