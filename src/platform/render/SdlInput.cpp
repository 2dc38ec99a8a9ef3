/*
 * Each frame Poll empties SDL's queue into Handle, which sorts events by type: window and app
 * events set the quit flag, invalidate the renderer or pause the sound, while pointer, text and
 * key events go on to the event system. Positions pass through the renderer's WindowToCanvas
 * first. Quit and screenshot requests are only recorded as flags, for the caller to ask about
 * after polling.
 */
#include "platform/render/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"

namespace sprout {

// Both references are kept, so the renderer and the event system must outlive this object.
SdlInput::SdlInput(SdlRenderer& renderer, EventSystem& events) : renderer_(renderer), events_(events) {
    // Touch and mouse each arrive once; no synthetic copies of the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void SdlInput::Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

// Maps SDL's finger id to a small pointer id, held from press to release. With fingers 0 and 1
// down, lifting 0 frees it, so the next finger down gets 0 again, not 2.
int SdlInput::FingerId(int64_t sdl_finger, bool allocate) {
    if (auto it = fingers_.find(sdl_finger); it != fingers_.end()) return it->second;
    // A move or release with no known press gets -2, as -1 is the mouse; Handle drops every
    // negative id.
    if (!allocate) return -2;
    // The smallest id no finger holds now.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_[sdl_finger] = id;
    return id;
}

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            // The window system may have lost what was shown: the next frame is drawn whole.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                renderer_.Invalidate();
            // Out of focus or minimised, the game holds its sound; back in view, it goes on.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                Audio::Instance().SetFocusPause(true);
            // SDL_WINDOWEVENT_RESTORED needs both the repaint above and the sound back, so these
            // tests are separate ifs, not a chain of else.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                Audio::Instance().SetFocusPause(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Audio::Instance().SetFocusPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Audio::Instance().SetFocusPause(false);
            break;
        case SDL_AUDIODEVICEREMOVED:
            // SDL tells of removals only for devices the game opened, and it opens one.
            if (!e.adevice.iscapture) Audio::Instance().DeviceLost();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            events_.Queue(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                          renderer_.WindowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}),
                          -1);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // With the left button up, motion only updates the hover position; a Move is queued
            // only during a drag.
            if (!(e.motion.state & SDL_BUTTON_LMASK)) {
                events_.hover_position =
                    renderer_.WindowToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            }
            events_.Queue(PointerPhase::Move,
                          renderer_.WindowToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}),
                          -1);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they are scaled by its
            // size before the canvas conversion: 0.5 across a window 800 wide is 400.
            int w = 0, h = 0;
            SDL_GetWindowSize(renderer_.window(), &w, &h);
            glm::vec2 at =
                renderer_.WindowToCanvas({e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)});
            // Only a press may allocate an id.
            int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            events_.Queue(phase, at, id);
            // Erased after the Up is queued, so the event still carries the finger's id; from here
            // that id can be reused.
            if (phase == PointerPhase::Up) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_TEXTINPUT:
            events_.TypeText(e.text.text);
            break;
        case SDL_KEYDOWN:
            // F12: a screenshot for testers (the window loop saves it).
            if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) screenshot_requested_ = true;
            // Holding Escape or the back key counts once, while Backspace and Enter act again on
            // each key repeat.
            if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat)
                events_.PressKey(EventSystem::Key::Escape);
            else if (e.key.keysym.sym == SDLK_BACKSPACE)
                events_.PressKey(EventSystem::Key::Backspace);
            else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                events_.PressKey(EventSystem::Key::Enter);
            break;
        default:
            break;
    }
}

}  // namespace sprout
