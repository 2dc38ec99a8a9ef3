#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace sprout {

// The game's sound: one music piece at a time (cross-faded), short effects over it, the player's
// two switches, and the reasons to fall silent for a while (an ad on screen, the window out of
// focus). Cues are named in content/audio/sounds.json with their files and their place in the
// mix: the music sits at its level, and no effect is louder than the mix's ceiling for effects.
// The service keeps an account of what sounds (the piece and the latest effects with their game
// times) whatever the output, so a headless run can be checked without a device.
class Audio {
  public:
    struct Mix {
        float music = 0.55f;
        float effects_ceiling = 0.75f;
        float quieter_effects = 0.5f;  // the "quieter effects" choice scales effects by this
        double music_fade_seconds = 1.2;
        int effect_voices = 6;
    };
    struct MusicCue {
        std::string file;
        bool loop = true;
        // A piece that does not loop can lead on to another once it has played `seconds`.
        double seconds = 0.0;
        std::string then;
    };
    struct EffectCue {
        std::string file;
        float gain = 0.5f;
        double min_gap = 0.0;  // a cue asked again sooner than this after it sounded is not repeated
    };
    struct Heard {
        std::string name;
        double time = 0.0;  // game time
        float volume = 0.f;
    };
    static constexpr size_t kHeardKept = 32;

    static Audio& Instance();

    // Reads the cue table; false (with every problem in `error`) when it is broken. Paths in it
    // are relative to its folder.
    bool LoadCues(const std::string& sounds_json, std::string& error);
    bool HasMusic(const std::string& name) const { return music_cues_.count(name) != 0; }
    bool HasEffect(const std::string& name) const { return effect_cues_.count(name) != 0; }
    const Mix& mix() const { return mix_; }

    // Opens the sound device; without one the game plays on silently (logged once).
    void OpenDevice();
    // Back to silence with no device (headless runs and tests start this way).
    void UseSilence(const std::string& why);
    // The device went away while playing: silent from now on, said once.
    void DeviceLost();
    std::string OutputName() const { return output_->Name(); }

    // The piece to play from now on ("" for none); the same piece again goes on undisturbed.
    void PlayMusic(const std::string& name);
    void StopMusic() { PlayMusic(""); }
    void PlayEffect(const std::string& name);

    void SetMusicOn(bool on);
    void SetEffectsOn(bool on);
    void SetQuieterEffects(bool on) { quieter_effects_ = on; }
    bool MusicOn() const { return music_on_; }
    bool EffectsOn() const { return effects_on_; }
    bool QuieterEffects() const { return quieter_effects_; }
    // While an ad is on screen the game is mute; after it the sound comes back where it was.
    void SetAdMute(bool muted);
    // The window lost focus or was minimised: everything holds until it comes back.
    void SetFocusPause(bool paused);
    bool Muted() const { return ad_muted_; }
    bool Paused() const { return focus_paused_; }

    // What the player hears now: the piece ("" for silence), and the latest effects.
    std::string AudibleMusic() const;
    const std::string& MusicPiece() const { return piece_; }
    const std::deque<Heard>& LatestEffects() const { return heard_; }
    // The volume an effect plays at under the mix rule and the player's choices.
    float EffectVolume(const std::string& name) const;

    void Update();
    // Forgets the switches, the piece and the account (tests start from here).
    void Reset();

  private:
    Audio();
    bool ReadCues(const std::string& sounds_json, std::string& error);
    bool Audible() const { return !ad_muted_ && !focus_paused_; }
    void ApplyMusic(double fade);
    std::string PathOf(const std::string& file) const;

    std::unique_ptr<AudioOutput> output_;
    std::string folder_;
    Mix mix_;
    std::map<std::string, MusicCue> music_cues_;
    std::map<std::string, EffectCue> effect_cues_;
    std::map<std::string, double> last_sounded_;
    std::deque<Heard> heard_;
    std::string piece_;     // the piece the game asks for
    std::string sounding_;  // the piece the output was last told to play
    // The cue of `sounding_` (null: none), found again only when the piece or the cues change:
    // the frame asks for it every time.
    const MusicCue* SoundingCue();
    const MusicCue* sounding_cue_ = nullptr;
    std::string sounding_cue_of_;
    uint64_t cues_read_ = 0, sounding_cue_read_ = UINT64_MAX;
    double played_ = 0.0;  // seconds the sounding piece has been heard
    bool music_on_ = true;
    bool effects_on_ = true;
    bool quieter_effects_ = false;
    bool ad_muted_ = false;
    bool focus_paused_ = false;
    bool device_open_ = false;
};

}  // namespace sprout
