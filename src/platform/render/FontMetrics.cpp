#include "platform/render/FontMetrics.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/services/FileIO.h"

namespace sprout {
namespace {

std::string FindFont(bool bold) {
    if (const char* env = std::getenv(bold ? "SPROUT_FONT_BOLD" : "SPROUT_FONT"); env && *env) return env;
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/",
                            "/usr/share/fonts/truetype/", "/usr/local/share/fonts/"}) {
        std::string p = std::string(dir) + name;
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p;
    }
    return {};
}

}  // namespace

FontMetrics::FontMetrics() {
    // SDL_ttf counts its initialisations, so several owners can each start and stop it.
    ttf_inited_ = TTF_Init() == 0;
    if (!ttf_inited_) Log::Errorf("FontMetrics: SDL_ttf: {}", TTF_GetError());
}

FontMetrics::~FontMetrics() {
    for (auto& [k, f] : fonts_)
        if (f.font && f.owned) TTF_CloseFont(f.font);
    fonts_.clear();
    if (ttf_inited_) TTF_Quit();
}

FontMetrics& FontMetrics::Shared() {
    static FontMetrics metrics;
    return metrics;
}

TTF_Font* FontMetrics::Font(int px, bool bold) {
    auto key = std::make_pair(bold, px);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.used = ++clock_;
        return it->second.font;
    }
    // Each open size holds its own glyphs and shaping tables (a few hundred kilobytes): past a
    // few dozen the least recently used goes, with a bold one standing on it.
    constexpr size_t kMostOpen = 24;
    if (fonts_.size() >= kMostOpen) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                       [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        TTF_Font* gone = oldest->second.font;
        if (gone && oldest->second.owned) {
            std::erase_if(fonts_, [gone](const auto& e) { return e.second.font == gone; });
            TTF_CloseFont(gone);
        } else {
            fonts_.erase(oldest);
        }
    }
    TTF_Font* f = nullptr;
    if (ttf_inited_) {
        // Each size is opened from the file's bytes read once: glyphs then load from memory,
        // not through seeks and reads of the file for every new glyph at every size.
        std::string& bytes = files_[bold];
        if (bytes.empty())
            if (std::string file = FindFont(bold); !file.empty()) {
                if (auto read = ReadWholeFile(file)) bytes = std::move(*read);
            }
        if (!bytes.empty())
            if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())))
                f = TTF_OpenFontRW(rw, 1, px);
    }
    if (!f && !bold) {
        if (!missing_logged_)
            Log::Errorf("FontMetrics: no DejaVu Sans font found; labels are not drawn ({})", TTF_GetError());
        missing_logged_ = true;
    }
    bool owned = f != nullptr;
    if (!f && bold) f = Font(px, false);
    fonts_[key] = {f, owned, ++clock_};
    return f;
}

float FontMetrics::Width(std::string_view s, int px, bool bold) {
    TTF_Font* f = Font(px, bold);
    if (!f || s.empty()) return static_cast<float>(s.size()) * px * 0.55f;
    width_key_.assign(reinterpret_cast<const char*>(&px), sizeof px);
    width_key_ += bold ? 'b' : 'r';
    width_key_ += s;
    if (auto it = widths_.find(width_key_); it != widths_.end()) return it->second;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, width_key_.c_str() + sizeof px + 1, &w, &h);
    if (widths_.size() >= kMaxRememberedWidths) widths_.clear();
    widths_.emplace(width_key_, static_cast<float>(w));
    return static_cast<float>(w);
}

float FontMetrics::Ascent(int px, bool bold) {
    TTF_Font* f = Font(px, bold);
    return f ? static_cast<float>(TTF_FontAscent(f)) : static_cast<float>(px);
}

float FontMetrics::LineSkip(int px, bool bold) {
    TTF_Font* f = Font(px, bold);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(px) * 1.2f;
}

}  // namespace sprout
