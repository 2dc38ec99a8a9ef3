/*
 * Hands the scene's piece to the shared audio player.
 */
#include "presentation/global/SceneMusic.h"

#include "platform/audio/Audio.h"

namespace sprout {

void SceneMusic::Start() { Audio::Instance().PlayMusic(piece); }

}  // namespace sprout
