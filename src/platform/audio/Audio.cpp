/*
 * Reads the cue table, decides which music piece and effects should sound, and passes that on to
 * an AudioOutput. Requests for music, the music switch and a piece leading on to the next all end
 * in ApplyMusic, which compares the wanted piece with the one the output was last told to play.
 * The ad mute and the focus pause are separate flags, and the output runs only while both are
 * clear. Load the cues before opening the device, because the voice count and music level are
 * taken from the mix at that moment.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/FileIO.h"
#include "platform/services/Json.h"

namespace sprout {
namespace {

// Said once a process: whatever the reason, the player is told the game is silent only once.
void SaySilentOnce(const std::string& why) {
    static bool said = false;
    if (said) return;
    said = true;
    Log::Infof("Audio: no sound ({}); the game plays on silently", why);
}

// A missing key counts as success and leaves `out` at its default; a bad value leaves it alone
// too. The callers here ignore the result and rely on `problems` being non-empty.
bool ReadVolume(const Json& j, const char* key, float& out, std::string& problems, const std::string& where) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1.0) {
        problems += where + ": \"" + key + "\" must be a number from 0 to 1\n";
        return false;
    }
    out = v.get<float>();
    return true;
}

}  // namespace

// Starting with a silent output means `output_` is never null, so the other methods call it
// without a check.
Audio::Audio() : output_(std::make_unique<SilentOutput>("not opened")) {}

Audio& Audio::Instance() {
    static Audio audio;
    return audio;
}

bool Audio::LoadCues(const std::string& sounds_json, std::string& error) {
    try {
        // ReadCues assigns the members only at its very end, so an exception on the way leaves the
        // previous cues in place.
        return ReadCues(sounds_json, error);
    } catch (const Json::exception& e) {
        // A value of the wrong kind where the table expects another.
        error = sounds_json + ": " + e.what();
        return false;
    }
}

namespace {

// The mix's levels; a bad value is added to `problems` and keeps its default.
Audio::Mix ReadMix(const Json& doc, const std::string& sounds_json, std::string& problems) {
    Audio::Mix mix;
    const auto mix_json = doc.value("mix", Json::object());
    ReadVolume(mix_json, "music", mix.music, problems, sounds_json + " mix");
    ReadVolume(mix_json, "effects_ceiling", mix.effects_ceiling, problems, sounds_json + " mix");
    ReadVolume(mix_json, "quieter_effects", mix.quieter_effects, problems, sounds_json + " mix");
    if (mix_json.contains("music_fade_seconds")) {
        const auto& v = mix_json["music_fade_seconds"];
        if (v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 10.0)
            mix.music_fade_seconds = v.get<double>();
        else
            problems += sounds_json + " mix: \"music_fade_seconds\" must be from 0 to 10\n";
    }
    if (mix_json.contains("effect_voices")) {
        const auto& v = mix_json["effect_voices"];
        // A number written as 6.0 is refused, since it is parsed as a floating-point value.
        if (v.is_number_integer() && v.get<int>() >= 1 && v.get<int>() <= 16)
            mix.effect_voices = v.get<int>();
        else
            problems += sounds_json + " mix: \"effect_voices\" must be a whole number from 1 to 16\n";
    }
    return mix;
}

// A cue's "file": an .ogg file inside the sound folder, never one elsewhere, and there.
bool CueFile(const std::string& folder, const std::string& where, const Json& cue, std::string& out,
             std::string& problems) {
    if (!cue.is_object() || !cue.contains("file") || !cue["file"].is_string()) {
        problems += where + ": needs a \"file\"\n";
        return false;
    }
    out = cue["file"].get<std::string>();
    const std::filesystem::path p(out);
    // ".." is looked for among whole path components, so "a/../b.ogg" is refused but "a..b.ogg" is
    // fine. The extension is compared exactly, so ".OGG" does not pass.
    if (out.empty() || p.is_absolute() || std::find(p.begin(), p.end(), "..") != p.end() || p.extension() != ".ogg") {
        problems += where + ": \"" + out + "\" must be an .ogg file inside the sound folder\n";
        return false;
    }
    if (!std::filesystem::is_regular_file(folder + "/" + out)) {
        problems += where + ": " + out + " is missing\n";
        return false;
    }
    return true;
}

// The music pieces; a piece that goes on to another ("then") must end, and the other exist.
std::map<std::string, Audio::MusicCue> ReadMusic(const Json& doc, const std::string& sounds_json,
                                                 const std::string& folder, std::string& problems) {
    const Json music_json = doc.value("music", Json::object());
    std::map<std::string, Audio::MusicCue> music;
    for (const auto& [name, cue] : music_json.items()) {
        Audio::MusicCue m;
        if (!CueFile(folder, sounds_json + " music \"" + name + "\"", cue, m.file, problems)) continue;
        m.loop = cue.value("loop", true);
        m.seconds = cue.value("seconds", 0.0);
        m.then = cue.value("then", std::string());
        // "loop" defaults to true, so a piece with "then" has to say "loop": false as well as give
        // its length.
        if (!m.then.empty() && (m.loop || m.seconds <= 0.0))
            problems += sounds_json + " music \"" + name +
                        "\": \"then\" needs a piece that does not loop and its \"seconds\"\n";
        music[name] = m;
    }
    // This needs a second pass, because "then" may name a piece that comes later in the table. A
    // piece skipped above for its file counts as absent here.
    for (const auto& [name, m] : music)
        if (!m.then.empty() && !music.count(m.then))
            problems += sounds_json + " music \"" + name + "\": \"then\" names no piece: \"" + m.then + "\"\n";
    return music;
}

// The effects, each no louder than the mix's ceiling.
std::map<std::string, Audio::EffectCue> ReadEffects(const Json& doc, const std::string& sounds_json,
                                                    const std::string& folder, const Audio::Mix& mix,
                                                    std::string& problems) {
    const Json effects_json = doc.value("effects", Json::object());
    std::map<std::string, Audio::EffectCue> effects;
    for (const auto& [name, cue] : effects_json.items()) {
        Audio::EffectCue e;
        const std::string where = sounds_json + " effect \"" + name + "\"";
        if (!CueFile(folder, where, cue, e.file, problems)) continue;
        ReadVolume(cue, "gain", e.gain, problems, where);
        // The default gain of 0.5 is checked as well, so under a ceiling of 0.4 an effect without
        // its own "gain" is reported. The small margin absorbs float rounding.
        if (e.gain > mix.effects_ceiling + 1e-6f)
            problems += where + ": gain " + std::to_string(e.gain) + " is above the mix's effects ceiling\n";
        const auto gap = cue.value("min_gap", 0.0);
        if (gap < 0.0 || gap > 5.0) problems += where + ": \"min_gap\" must be from 0 to 5 seconds\n";
        e.min_gap = gap;
        effects[name] = e;
    }
    return effects;
}

}  // namespace

bool Audio::ReadCues(const std::string& sounds_json, std::string& error) {
    std::string read_error;
    const std::optional<std::string> text = ReadWholeFile(sounds_json, &read_error);
    if (!text) {
        error = sounds_json + ": cannot read the sound table: " + read_error;
        return false;
    }
    JsonSyntaxError syntax;
    const std::optional<Json> parsed = ParseJson(*text, sounds_json, &syntax);
    if (!parsed || !parsed->is_object()) {
        error = sounds_json + ": " + (parsed ? std::string("not a JSON object") : syntax.ToString());
        return false;
    }
    std::string problems;
    const std::string folder = std::filesystem::path(sounds_json).parent_path().string();
    // The mix comes first because ReadEffects holds each gain against its ceiling.
    Mix mix = ReadMix(*parsed, sounds_json, problems);
    auto music = ReadMusic(*parsed, sounds_json, folder, problems);
    auto effects = ReadEffects(*parsed, sounds_json, folder, mix, problems);
    if (!problems.empty()) {
        // Each problem ends in a newline; the last one is dropped so that the message does not.
        problems.pop_back();
        error = problems;
        return false;
    }
    folder_ = folder;
    mix_ = mix;
    music_cues_ = std::move(music);
    effect_cues_ = std::move(effects);
    // Replacing the map invalidates the pointer kept in `sounding_cue_`; the new count makes
    // SoundingCue look it up again.
    ++cues_read_;
    return true;
}

std::string Audio::PathOf(const std::string& file) const { return folder_ + "/" + file; }

void Audio::OpenDevice() {
    std::string why;
    std::unique_ptr<AudioOutput> out = OpenMixerOutput(mix_.effect_voices, why);
    if (!out) {
        UseSilence(why);
        SaySilentOnce(why);
        return;
    }
    output_ = std::move(out);
    device_open_ = true;
    Log::Infof("Audio: {}", output_->Name());
    // A fresh output knows nothing of the current state, so it is given the level and the pause
    // before any music. Clearing `sounding_` makes ApplyMusic see the requested piece as not yet
    // playing and start it at once, without a fade.
    output_->SetMusicVolume(mix_.music);
    output_->SetPaused(!Audible());
    sounding_.clear();
    ApplyMusic(0.0);
}

void Audio::UseSilence(const std::string& why) {
    output_ = std::make_unique<SilentOutput>(why);
    device_open_ = false;
    // `piece_` is left alone, so opening a device later starts the requested music again.
    sounding_.clear();
}

void Audio::DeviceLost() {
    if (!device_open_) return;
    UseSilence("the sound device went away");
    SaySilentOnce("the sound device went away");
}

void Audio::PlayMusic(const std::string& name) {
    // Asked every frame for the piece already playing (an unknown one was reported the first time).
    if (name == piece_) return;
    if (!name.empty() && !HasMusic(name)) {
        static std::set<std::string> said;
        if (said.insert(name).second) Log::Errorf("Audio: no music \"{}\" in the sound table", name);
    }
    if (name == piece_) return;
    // An unknown name is stored as well: ApplyMusic turns it into silence, and asking for it again
    // returns at the top.
    piece_ = name;
    ApplyMusic(mix_.music_fade_seconds);
}

void Audio::ApplyMusic(double fade) {
    // With the switch off or no such cue the wanted piece is empty, which stops the music. Past
    // this test the name is known to exist, so at() below cannot throw.
    std::string wanted = music_on_ && HasMusic(piece_) ? piece_ : std::string();
    if (wanted == sounding_) return;
    sounding_ = wanted;
    played_ = 0.0;
    if (wanted.empty()) {
        output_->StopMusic(fade);
        return;
    }
    const MusicCue& cue = music_cues_.at(wanted);
    output_->PlayMusic(PathOf(cue.file), cue.loop, fade);
}

float Audio::EffectVolume(const std::string& name) const {
    auto it = effect_cues_.find(name);
    if (it == effect_cues_.end()) return 0.f;
    // With a gain of 0.6, a ceiling of 0.75 and a quieter factor of 0.5, the result is 0.6, or 0.3
    // when quieter effects are chosen.
    const float v = std::min(it->second.gain, mix_.effects_ceiling);
    return quieter_effects_ ? v * mix_.quieter_effects : v;
}

void Audio::PlayEffect(const std::string& name) {
    auto it = effect_cues_.find(name);
    if (it == effect_cues_.end()) {
        static std::set<std::string> said;
        if (said.insert(name).second) Log::Errorf("Audio: no effect \"{}\" in the sound table", name);
        return;
    }
    if (!effects_on_ || !Audible()) return;
    // Gaps are measured on the player's clock: a counter ticking under slowed time is no faster.
    const double now = Time::unscaledTime;
    auto last = last_sounded_.find(name);
    // A dropped request does not move the recorded time. With a gap of 0.1, a cue sounded at 10.00
    // is dropped at 10.05 and plays again at 10.20, however often it was asked in between.
    if (last != last_sounded_.end() && now - last->second < it->second.min_gap) return;
    last_sounded_[name] = now;
    const float volume = EffectVolume(name);
    output_->PlayEffect(PathOf(it->second.file), volume);
    // The account uses game time, unlike the gap above, and is kept under a silent output too.
    heard_.push_back({name, Time::time, volume});
    while (heard_.size() > kHeardKept) heard_.pop_front();
}

void Audio::SetMusicOn(bool on) {
    if (on == music_on_) return;
    music_on_ = on;
    // `piece_` survives the switch, so turning music back on starts whatever was requested last,
    // even if that changed while it was off.
    ApplyMusic(on ? mix_.music_fade_seconds : 0.3);
}

void Audio::SetEffectsOn(bool on) { effects_on_ = on; }

void Audio::SetAdMute(bool muted) {
    if (muted == ad_muted_) return;
    ad_muted_ = muted;
    // Audible() covers both flags: when an ad ends while the window is out of focus, the output
    // stays paused until the focus returns.
    output_->SetPaused(!Audible());
}

void Audio::SetFocusPause(bool paused) {
    if (paused == focus_paused_) return;
    focus_paused_ = paused;
    output_->SetPaused(!Audible());
}

std::string Audio::AudibleMusic() const { return Audible() ? sounding_ : std::string(); }

void Audio::Update() {
    // Losing the device clears `sounding_`, so the next line then ends this frame's update.
    if (device_open_ && !output_->Update()) DeviceLost();
    if (sounding_.empty() || !Audible()) return;
    // Time under an ad or out of focus is not counted, and slowed game time does not stretch it,
    // so `played_` follows what was heard. A piece with 8 seconds hands over on the first frame
    // where the sum reaches 8.
    played_ += Time::unscaledDeltaTime;
    const MusicCue* cue = SoundingCue();
    if (cue && !cue->then.empty() && played_ >= cue->seconds) {
        piece_ = cue->then;
        ApplyMusic(mix_.music_fade_seconds);
    }
}

const Audio::MusicCue* Audio::SoundingCue() {
    // The cached pointer holds while both the table count and the piece are unchanged.
    // `sounding_cue_read_` starts at UINT64_MAX, which differs from the initial count of 0, so the
    // first call always searches.
    if (sounding_cue_read_ != cues_read_ || sounding_cue_of_ != sounding_) {
        auto it = music_cues_.find(sounding_);
        sounding_cue_ = it == music_cues_.end() ? nullptr : &it->second;
        sounding_cue_of_ = sounding_;
        sounding_cue_read_ = cues_read_;
    }
    return sounding_cue_;
}

void Audio::Reset() {
    // The cue table and the mix stay loaded. `played_` needs no clearing, since ApplyMusic zeroes
    // it when the next piece starts.
    UseSilence("not opened");
    piece_.clear();
    heard_.clear();
    last_sounded_.clear();
    music_on_ = effects_on_ = true;
    quieter_effects_ = ad_muted_ = focus_paused_ = false;
}

}  // namespace sprout
