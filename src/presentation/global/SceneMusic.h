#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace sprout {

// A scene's own piece of music, asked for when the scene starts (the previous one fades out).
class SceneMusic : public Behaviour<SceneMusic> {
  public:
    std::string piece;

    void Start() override;
};

}  // namespace sprout
