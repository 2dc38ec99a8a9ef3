/*
 * Adds one read-only command that reports the state of the shared Audio instance as JSON. The
 * handler refuses arguments, then copies the music, the switches and the recent effects into the
 * answer's fields; it runs no frame, so the answer describes the moment of the call.
 */
#include "platform/driver/AudioCommand.h"

#include "platform/audio/Audio.h"
#include "platform/driver/HeadlessDriver.h"

namespace sprout {

void RegisterAudioCommand(HeadlessDriver& driver) {
    driver.AddCommands(
        {{"audio", "",
          "the music heard (null in silence), the piece asked for, the switches and the latest effects heard with "
          "their game times",
          [](HeadlessDriver&, const HeadlessDriver::Args& a, std::string& err) -> HeadlessDriver::Json {
              if (!a.empty()) {
                  err = "audio takes no arguments";
                  return {};
              }
              const Audio& audio = Audio::Instance();
              HeadlessDriver::Json effects = HeadlessDriver::Json::array();
              for (const Audio::Heard& h : audio.LatestEffects())
                  effects.push_back({{"name", h.name}, {"time", h.time}, {"volume", h.volume}});
              // An empty name stands for silence and is answered as JSON null, so a script can
              // tell it from a piece's name. The piece asked for is a separate field, since it may
              // be set while nothing is heard.
              const std::string heard = audio.AudibleMusic();
              return {{"music", heard.empty() ? HeadlessDriver::Json() : HeadlessDriver::Json(heard)},
                      {"piece", audio.MusicPiece()},
                      {"music_on", audio.MusicOn()},
                      {"effects_on", audio.EffectsOn()},
                      {"quieter_effects", audio.QuieterEffects()},
                      {"muted_for_ad", audio.Muted()},
                      {"paused", audio.Paused()},
                      {"output", audio.OutputName()},
                      {"effects", effects}};
          }}});
}

}  // namespace sprout
