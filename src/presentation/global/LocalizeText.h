#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace sprout {

// Localises the static label on its own object once, before its first frame. The authored
// text stays when the table has no usable text for `keyword`.
class LocalizeText : public Behaviour<LocalizeText> {
  public:
    std::string keyword;

    void Start() override;

  private:
    std::string temp_text;
};

}  // namespace sprout
