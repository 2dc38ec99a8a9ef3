/*
 * Carries the window's placement between runs through four stored numbers. Restore has to run
 * before the window opens, since it only fills the options; Remember reads the live window, so it
 * must run before that is destroyed.
 */
#include "app/WindowPlacement.h"

#include <SDL.h>

#include "platform/services/PreferenceStore.h"

namespace sprout::WindowPlacement {
namespace {

constexpr const char* kWidth = "window_width";
constexpr const char* kHeight = "window_height";
constexpr const char* kX = "window_x";
constexpr const char* kY = "window_y";
// Far enough off any desktop to mean a broken value; a window that is merely on a display no
// longer attached is moved back by the renderer.
constexpr int kMaxOffset = 1 << 20;

// Both limits are included: 64 passes, 63 does not.
bool SideInRange(int v) { return v >= kMinSide && v <= kMaxSide; }

}  // namespace

void Restore(SdlWindowOptions& options, bool keep_size) {
    if (!keep_size && PreferenceStore::HasKey(kWidth) && PreferenceStore::HasKey(kHeight)) {
        int w = PreferenceStore::GetInt(kWidth), h = PreferenceStore::GetInt(kHeight);
        // The sides are taken as a pair: a stored 540 x 20 changes neither.
        if (SideInRange(w) && SideInRange(h)) {
            options.width = w;
            options.height = h;
        }
    }
    if (PreferenceStore::HasKey(kX) && PreferenceStore::HasKey(kY)) {
        int x = PreferenceStore::GetInt(kX), y = PreferenceStore::GetInt(kY);
        // Negative values are valid, as a display can lie left of or above the main one.
        if (x > -kMaxOffset && x < kMaxOffset && y > -kMaxOffset && y < kMaxOffset) options.position = glm::ivec2{x, y};
    }
}

void Remember(SDL_Window* window) {
    if (!window) return;
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    if (SideInRange(w) && SideInRange(h)) {
        PreferenceStore::SetInt(kWidth, w);
        PreferenceStore::SetInt(kHeight, h);
    }
    // Stored even when the size was refused above.
    PreferenceStore::SetInt(kX, x);
    PreferenceStore::SetInt(kY, y);
}

}  // namespace sprout::WindowPlacement
