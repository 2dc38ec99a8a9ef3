#pragma once
#include <memory>
#include <string>

namespace sprout {

// Where the sound goes: a mixer on the sound device, or nowhere. The Audio service decides what
// plays and how loud; an output only carries it out. Paths are whole file paths; volumes 0..1.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual std::string Name() const = 0;
    // Fades `path` in over `fade` seconds while whatever music played fades out (a cross-fade).
    virtual void PlayMusic(const std::string& path, bool loop, double fade) = 0;
    virtual void StopMusic(double fade) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void PlayEffect(const std::string& path, float volume) = 0;
    // Everything holds where it is (focus lost, an ad on screen) and goes on from there.
    virtual void SetPaused(bool paused) = 0;
    // Once a frame: frees what finished fading. False when the device has gone.
    virtual bool Update() { return true; }
};

// No device: nothing sounds. The Audio service still keeps its account of what would play.
class SilentOutput : public AudioOutput {
  public:
    explicit SilentOutput(std::string why) : why_(std::move(why)) {}
    std::string Name() const override { return "silent (" + why_ + ")"; }
    void PlayMusic(const std::string&, bool, double) override {}
    void StopMusic(double) override {}
    void SetMusicVolume(float) override {}
    void PlayEffect(const std::string&, float) override {}
    void SetPaused(bool) override {}

  private:
    std::string why_;
};

// SDL2_mixer on the sound device (plain calls of SDL_mixer 2.6, Ogg Vorbis only). nullptr, with
// the reason in `why`, when there is no usable device: SDL_AUDIODRIVER=dummy counts as none.
std::unique_ptr<AudioOutput> OpenMixerOutput(int voices, std::string& why);

}  // namespace sprout
