// The sound device through SDL2_mixer: two reserved channels take turns for the music so one
// piece can fade out while the next fades in; the effects share a small group of channels and
// the oldest effect gives way when all are busy. Music is decoded whole when it starts (a level's
// piece is a few megabytes as samples); effects are decoded once and kept.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <set>

#include "platform/audio/AudioOutput.h"
#include "platform/engine/Log.h"

namespace sprout {
namespace {

constexpr int kMusicChannels = 2;
constexpr int kEffectsGroup = 1;

int Ms(double seconds) { return seconds <= 0 ? 0 : static_cast<int>(seconds * 1000.0 + 0.5); }
int MixVolume(float v) { return static_cast<int>(v < 0.f ? 0.f : v > 1.f ? MIX_MAX_VOLUME : v * MIX_MAX_VOLUME); }

class MixerOutput : public AudioOutput {
  public:
    explicit MixerOutput(int voices) : voices_(voices) {}

    ~MixerOutput() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        for (Slot& s : music_)
            if (s.chunk) Mix_FreeChunk(s.chunk);
        for (auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string Name() const override {
        const char* driver = SDL_GetCurrentAudioDriver();
        return std::string("mixer (") + (driver ? driver : "?") + ")";
    }

    void PlayMusic(const std::string& path, bool loop, double fade) override {
        const int next = 1 - current_;
        Slot& slot = music_[next];
        Mix_HaltChannel(next);
        // Going back to the piece that is still fading out (a level's theme after the alarm)
        // reuses its samples.
        if (slot.path != path) {
            if (slot.chunk) Mix_FreeChunk(slot.chunk);
            slot.chunk = Load(path);
            slot.path = slot.chunk ? path : std::string();
        }
        if (Mix_Playing(current_)) Mix_FadeOutChannel(current_, Ms(fade));
        current_ = next;
        if (!slot.chunk) return;
        Mix_Volume(next, MixVolume(music_volume_));
        Mix_FadeInChannel(next, slot.chunk, loop ? -1 : 0, Ms(fade));
    }

    void StopMusic(double fade) override {
        for (int ch = 0; ch < kMusicChannels; ++ch)
            if (Mix_Playing(ch)) Mix_FadeOutChannel(ch, Ms(fade));
    }

    void SetMusicVolume(float volume) override {
        music_volume_ = volume;
        // A channel fading in takes its volume at the end of the fade; the others now.
        for (int ch = 0; ch < kMusicChannels; ++ch)
            if (Mix_FadingChannel(ch) == MIX_NO_FADING) Mix_Volume(ch, MixVolume(volume));
    }

    void PlayEffect(const std::string& path, float volume) override {
        auto it = effects_.find(path);
        if (it == effects_.end()) {
            Mix_Chunk* chunk = Load(path);
            if (!chunk) return;
            it = effects_.emplace(path, chunk).first;
        }
        int ch = Mix_GroupAvailable(kEffectsGroup);
        if (ch < 0) {
            ch = Mix_GroupOldest(kEffectsGroup);
            if (ch < 0) return;
            Mix_HaltChannel(ch);
        }
        Mix_Volume(ch, MixVolume(volume));
        Mix_PlayChannel(ch, it->second, 0);
    }

    void SetPaused(bool paused) override {
        if (paused)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }

    bool Update() override {
        // The piece that faded out is not needed until it is asked for again.
        Slot& old = music_[1 - current_];
        if (old.chunk && !Mix_Playing(1 - current_)) {
            Mix_FreeChunk(old.chunk);
            old = {};
        }
        return true;
    }

    bool Open(std::string& why) {
        if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
            why = std::string("no Ogg Vorbis decoder: ") + Mix_GetError();
            return false;
        }
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            why = std::string("cannot open the sound device: ") + Mix_GetError();
            Mix_Quit();
            return false;
        }
        Mix_AllocateChannels(kMusicChannels + voices_);
        Mix_ReserveChannels(kMusicChannels);
        Mix_GroupChannels(kMusicChannels, kMusicChannels + voices_ - 1, kEffectsGroup);
        open_ = true;
        return true;
    }

  private:
    struct Slot {
        Mix_Chunk* chunk = nullptr;
        std::string path;
    };

    Mix_Chunk* Load(const std::string& path) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk && failed_.insert(path).second)
            Log::Errorf("Audio: cannot read {}: {} (it stays silent)", path, Mix_GetError());
        return chunk;
    }

    int voices_;
    bool open_ = false;
    int current_ = 0;
    float music_volume_ = 1.f;
    Slot music_[kMusicChannels];
    std::map<std::string, Mix_Chunk*> effects_;
    std::set<std::string> failed_;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenMixerOutput(int voices, std::string& why) {
    const char* asked = SDL_getenv("SDL_AUDIODRIVER");
    if (asked && SDL_strcasecmp(asked, "dummy") == 0) {
        why = "SDL_AUDIODRIVER=dummy";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no sound driver: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || SDL_strcasecmp(driver, "dummy") == 0) {
        why = "only the dummy sound driver";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto out = std::make_unique<MixerOutput>(voices < 1 ? 1 : voices);
    if (!out->Open(why)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return out;
}

}  // namespace sprout
