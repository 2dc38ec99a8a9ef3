#pragma once
// The SDL back end's textures: a picture or a text rasterised for a box, and the caches that
// hold them under a byte bound.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sprout::sdl {

struct Tex {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t used = 0;         // the frame it was last drawn in
    int box_w = 0, box_h = 0;  // the box it was rasterised for (the picture keeps its own aspect)
    uint64_t id = 0;           // which rasterisation this is: a frame drawn with another one differs
    // A picture keeps only the texels inside its transparent margins: w x h of the full_w x
    // full_h picture, from (ox, oy). full_w 0: the texture is the whole picture.
    int full_w = 0, full_h = 0, ox = 0, oy = 0;
    // Readied ahead for something not shown yet (Renderer::ReadyAhead): kept over the bound
    // until it is drawn, else it would be the first to go, being the least recently drawn.
    bool ahead = false;
    bool opaque = false;  // every texel kept is fully opaque (see SetTint)
    size_t Bytes() const { return static_cast<size_t>(w) * static_cast<size_t>(h) * 4u; }
};

// Textures by key, kept under a byte bound: over it, the least recently drawn are freed until a
// tenth of the bound is free again (never one drawn in this frame or the one before: the frame
// still points at them, and a picture on screen would only be rasterised again at once; nor
// one readied ahead and not drawn yet, for a minute of frames).
class TextureCache {
  public:
    explicit TextureCache(size_t max_bytes) : max_bytes_(max_bytes) {}
    ~TextureCache() { Clear(); }
    // The texture to draw (it counts as drawn in `frame`).
    Tex* Find(const std::string& key, uint64_t frame) {
        auto it = map_.find(key);
        if (it == map_.end()) return nullptr;
        it->second.used = frame;
        it->second.ahead = false;
        return &it->second;
    }
    // The texture, not drawn: its place in the order stays as it is.
    const Tex* Peek(const std::string& key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    // The texture, wanted again soon (readied ahead once more): kept like a new one readied
    // ahead, unless it is on screen now.
    const Tex* Claim(const std::string& key, uint64_t frame) {
        auto it = map_.find(key);
        if (it == map_.end()) return nullptr;
        if (it->second.used + 1 < frame) it->second.used = frame, it->second.ahead = true;
        return &it->second;
    }
    Tex* Add(const std::string& key, Tex t, uint64_t frame) {
        t.used = frame;
        if (auto it = map_.find(key); it != map_.end()) {
            bytes_ -= it->second.Bytes();
            retired_.push_back(it->second.texture);
            map_.erase(it);
        }
        bytes_ += t.Bytes();
        if (bytes_ > max_bytes_) Trim(frame, t.Bytes());
        auto [it, fresh] = map_.insert_or_assign(key, t);
        (void)fresh;
        return &it->second;
    }
    void Clear() {
        for (auto& [k, t] : map_) SDL_DestroyTexture(t.texture);
        map_.clear();
        bytes_ = 0;
        DestroyRetired();
    }
    // Textures replaced or dropped stay alive until the frame that may still draw them is done.
    void DestroyRetired() {
        for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
        retired_.clear();
    }
    size_t Bytes() const { return bytes_; }
    size_t Size() const { return map_.size(); }

  private:
    void Trim(uint64_t frame, size_t incoming) {
        std::vector<std::pair<uint64_t, const std::string*>> order;
        order.reserve(map_.size());
        constexpr uint64_t kAheadFrames = 3600;
        for (auto& [k, t] : map_)
            if (t.used + 1 < frame && !(t.ahead && t.used + kAheadFrames > frame)) order.emplace_back(t.used, &k);
        std::sort(order.begin(), order.end());
        const size_t target = max_bytes_ - max_bytes_ / 10;
        std::vector<std::string> drop;
        size_t bytes = bytes_;
        for (auto& [used, key] : order) {
            if (bytes <= target + incoming) break;
            bytes -= map_[*key].Bytes();
            drop.push_back(*key);
        }
        for (const std::string& k : drop) {
            auto it = map_.find(k);
            retired_.push_back(it->second.texture);
            map_.erase(it);
        }
        bytes_ = bytes;
    }
    size_t max_bytes_;
    size_t bytes_ = 0;
    std::unordered_map<std::string, Tex> map_;
    std::vector<SDL_Texture*> retired_;
};

}  // namespace sprout::sdl
