/*
 * Stateless helpers that turn colours into SDL's bytes and work out which texels and pixels a draw
 * needs. Byte is the one rounding that tints, keys and the opaque test share, so they agree on
 * what counts as the same colour. A loaded surface is measured by OpaquePart and AllOpaque;
 * ContentBox places the kept texels, and CropToArea and CropToOutput cut a draw down to what
 * shows. AddRegion keeps the list of places to repaint short, and SvgSize reads a picture's own
 * size from the head of its file.
 */
#include "platform/render/SdlPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace sprout::sdl {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

SDL_Color ToSdl(glm::vec4 c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

SDL_FRect SnapEdges(const SDL_FRect& r) {
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

void SetTint(SDL_Texture* t, glm::vec4 c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

void SetTint(SDL_Texture* t, glm::vec4 c, bool opaque) {
    SetTint(t, c);
    // Opacity is tested after rounding, so an alpha of 0.999 (byte 255) still copies. The mode is
    // set either way because the texture keeps it from one draw to the next.
    SDL_SetTextureBlendMode(t, opaque && Byte(c.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

glm::vec2 SquareEdge(float deg) {
    float a = glm::radians(deg);
    glm::vec2 d{std::sin(a), std::cos(a)};
    // The larger of |sin| and |cos| is at least about 0.7, so the division is safe for every
    // angle; 45 degrees gives (1, 1).
    float m = std::max(std::abs(d.x), std::abs(d.y));
    return d / m;
}

uint32_t ColourKey(glm::vec4 c) {
    // Red sits in the lowest byte and alpha in the highest. Colours that round to the same four
    // bytes share a key.
    return static_cast<uint32_t>(Byte(c.r)) | static_cast<uint32_t>(Byte(c.g)) << 8 |
           static_cast<uint32_t>(Byte(c.b)) << 16 | static_cast<uint32_t>(Byte(c.a)) << 24;
}

SDL_FRect RotatedBounds(const SDL_FRect& r, glm::vec2 c, float deg) {
    const float a = glm::radians(deg), cs = std::cos(a), sn = std::sin(a);
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (glm::vec2 p :
         {glm::vec2{r.x, r.y}, glm::vec2{r.x + r.w, r.y}, glm::vec2{r.x, r.y + r.h}, glm::vec2{r.x + r.w, r.y + r.h}}) {
        const glm::vec2 v = p - c, turned{c.x + v.x * cs - v.y * sn, c.y + v.x * sn + v.y * cs};
        lo = glm::min(lo, turned), hi = glm::max(hi, turned);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

SDL_Rect OpaquePart(SDL_Surface* s) {
    // Without a 32-bit alpha channel there is nothing to trim, so the whole picture is kept; a
    // null surface gives an empty rectangle.
    if (!s || s->format->BytesPerPixel != 4 || s->format->Amask == 0) return {0, 0, s ? s->w : 0, s ? s->h : 0};
    const Uint32 alpha = s->format->Amask;
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch counts bytes, padding included, so the row is found on a byte pointer before
        // the cast to texels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        int first = 0;
        while (first < s->w && !(row[first] & alpha)) ++first;
        if (first == s->w) continue;
        // This scan needs no lower bound: the row has a texel with some alpha at `first`, which
        // stops it.
        int last = s->w - 1;
        while (!(row[last] & alpha)) --last;
        x0 = std::min(x0, first), x1 = std::max(x1, last), y0 = std::min(y0, y), y1 = y;
    }
    SDL_UnlockSurface(s);
    if (x1 < 0) return {0, 0, 1, 1};
    // A clear texel around what is kept, so a scaled edge blends towards it as it did.
    x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1), x1 = std::min(s->w - 1, x1 + 1),
    y1 = std::min(s->h - 1, y1 + 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool AllOpaque(SDL_Surface* s, const SDL_Rect& part) {
    // No alpha mask means opaque, while null is not. Alpha in other than four bytes a texel is not
    // examined and counts as not opaque, so it would be blended.
    if (!s || s->format->Amask == 0) return s != nullptr;
    if (s->format->BytesPerPixel != 4) return false;
    const Uint32 alpha = s->format->Amask;
    bool opaque = true;
    SDL_LockSurface(s);
    for (int y = part.y; opaque && y < part.y + part.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = part.x; x < part.x + part.w; ++x)
            if ((row[x] & alpha) != alpha) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

SDL_FRect ContentBox(const Tex& t, const SDL_FRect& box, bool flip_x, bool flip_y) {
    if (t.full_w <= 0 || t.full_h <= 0 || (t.w == t.full_w && t.h == t.full_h)) return box;
    const float sx = box.w / static_cast<float>(t.full_w), sy = box.h / static_cast<float>(t.full_h);
    // Mirroring swaps the margins. With full_w 100, ox 10 and w 20, the flipped offset is 100 - 10
    // - 20 = 70; over a box 200 wide that lands 140 in, 40 wide.
    const int ox = flip_x ? t.full_w - t.ox - t.w : t.ox, oy = flip_y ? t.full_h - t.oy - t.h : t.oy;
    return {box.x + static_cast<float>(ox) * sx, box.y + static_cast<float>(oy) * sy, static_cast<float>(t.w) * sx,
            static_cast<float>(t.h) * sy};
}

void AddRegion(std::vector<SDL_Rect>& regions, const SDL_Rect& r, const SDL_Rect& output) {
    constexpr int kNear = 16, kMost = 4;
    SDL_Rect add;
    if (!SDL_IntersectRect(&r, &output, &add)) return;
    // A merged box may now reach places already passed over, so the search starts again after each
    // merge. The erase also invalidates `it`, hence the break.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = regions.begin(); it != regions.end(); ++it) {
            const SDL_Rect grown{it->x - kNear, it->y - kNear, it->w + 2 * kNear, it->h + 2 * kNear};
            // Places merge when the gap is under 16 pixels: 15 joins them, 16 does not.
            if (!SDL_HasIntersection(&grown, &add)) continue;
            SDL_UnionRect(&*it, &add, &add);
            regions.erase(it);
            merged = true;
            break;
        }
    }
    regions.push_back(add);
    if (regions.size() > kMost) {
        SDL_Rect all = regions[0];
        for (const SDL_Rect& x : regions) SDL_UnionRect(&all, &x, &all);
        regions.assign(1, all);
    }
}

bool CropToArea(const Tex& t, SDL_FRect& dst, SDL_Rect& src, const SDL_Rect& area) {
    const SDL_Rect part = src.w > 0 ? src : SDL_Rect{0, 0, t.w, t.h};
    if (dst.w <= 0.f || dst.h <= 0.f || part.w <= 0 || part.h <= 0) return false;
    const float ax = static_cast<float>(area.x), ay = static_cast<float>(area.y);
    const float x0 = std::max(dst.x, ax), y0 = std::max(dst.y, ay);
    const float x1 = std::min(dst.x + dst.w, ax + static_cast<float>(area.w)),
                y1 = std::min(dst.y + dst.h, ay + static_cast<float>(area.h));
    if (x1 <= x0 || y1 <= y0) return false;
    src = part;
    if (x0 == dst.x && y0 == dst.y && x1 == dst.x + dst.w && y1 == dst.y + dst.h) return true;
    const float sx = static_cast<float>(part.w) / dst.w, sy = static_cast<float>(part.h) / dst.h;
    // Texels round outwards so that partly visible ones are kept. For 100 texels over dst.x -50, w
    // 400, in an area from 0 to 200, sx is 0.25 and the span 12.5 to 62.5 becomes 12 to 63. The
    // box then runs from -2 to 202, a little past the area, which keeps the picture's scale.
    const int u0 = std::clamp(static_cast<int>(std::floor((x0 - dst.x) * sx)), 0, part.w),
              u1 = std::clamp(static_cast<int>(std::ceil((x1 - dst.x) * sx)), 0, part.w),
              v0 = std::clamp(static_cast<int>(std::floor((y0 - dst.y) * sy)), 0, part.h),
              v1 = std::clamp(static_cast<int>(std::ceil((y1 - dst.y) * sy)), 0, part.h);
    if (u1 <= u0 || v1 <= v0) return false;
    src = {part.x + u0, part.y + v0, u1 - u0, v1 - v0};
    dst = SnapEdges({dst.x + static_cast<float>(u0) / sx, dst.y + static_cast<float>(v0) / sy,
                     static_cast<float>(u1 - u0) / sx, static_cast<float>(v1 - v0) / sy});
    return true;
}

bool CropToOutput(const Tex& t, SDL_FRect& dst, SDL_Rect& src, int out_w, int out_h) {
    if (dst.w <= 0.f || dst.h <= 0.f ||
        (dst.x >= 0.f && dst.y >= 0.f && dst.x + dst.w <= static_cast<float>(out_w) &&
         dst.y + dst.h <= static_cast<float>(out_h)))
        return false;
    // Working on copies leaves the caller's `dst` and `src` untouched whenever this returns false,
    // even if the crop had begun to change them.
    SDL_FRect to = dst;
    SDL_Rect part{};
    if (!CropToArea(t, to, part, SDL_Rect{0, 0, out_w, out_h}) ||
        (part.x == 0 && part.y == 0 && part.w == t.w && part.h == t.h))
        return false;
    src = part;
    dst = to;
    return true;
}

glm::vec2 SvgSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    const size_t open = head.find("<svg");
    const size_t close = open == std::string::npos ? open : head.find('>', open);
    if (close == std::string::npos) return {0.f, 0.f};
    const std::string tag = head.substr(open, close - open);
    auto attribute = [&tag](const char* name) -> std::string {
        // The leading space keeps "width" from matching the end of a longer name such as
        // "stroke-width".
        const std::string key = std::string(" ") + name + "=";
        size_t at = tag.find(key);
        if (at == std::string::npos || at + key.size() >= tag.size()) return {};
        const char quote = tag[at + key.size()];
        const size_t begin = at + key.size() + 1, end = tag.find(quote, begin);
        return end == std::string::npos ? std::string() : tag.substr(begin, end - begin);
    };
    // A plain number, or one in pixels; other units (and percentages) are left to the rasteriser.
    auto pixels = [](const std::string& v) {
        char* rest = nullptr;
        const float n = std::strtof(v.c_str(), &rest);
        // "24" and "24px" give 24; "50%", "2em" and an empty value give 0, which sends the caller
        // to the viewBox.
        return rest != v.c_str() && (*rest == '\0' || std::string_view(rest) == "px") ? n : 0.f;
    };
    float w = pixels(attribute("width")), h = pixels(attribute("height"));
    // One missing side discards the other too, so both come from the same source.
    if (w <= 0.f || h <= 0.f) {
        float box[4] = {0.f, 0.f, 0.f, 0.f};
        std::string v = attribute("viewBox");
        std::replace(v.begin(), v.end(), ',', ' ');
        const char* at = v.c_str();
        for (float& b : box) {
            char* rest = nullptr;
            // When no number is left, strtof returns 0 and leaves `at` in place, so a short
            // viewBox ends with a zero side and the size is reported as zero.
            b = std::strtof(at, &rest);
            at = rest;
        }
        w = box[2], h = box[3];
    }
    return w > 0.f && h > 0.f ? glm::vec2(std::floor(w), std::floor(h)) : glm::vec2(0.f);
}

}  // namespace sprout::sdl
