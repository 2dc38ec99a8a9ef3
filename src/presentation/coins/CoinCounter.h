#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace sprout {

class Image;
class Label;
class Object;
class RectTransform;

// The coin counter's feedback, on the counter's label: a gain pops the counter's badge and
// floats a "+N" up from it that fades away (below the badge, or beside it when a window is open
// below); a count-up runs the number up to the new total
// instead of jumping there. With reduced motion the badge stays still and the "+N" only fades.
class CoinCounter : public Behaviour<CoinCounter> {
  public:
    static constexpr float kCountUpSeconds = 0.8f;
    static constexpr float kGainSeconds = 0.9f;
    static constexpr float kPopSeconds = 0.35f;

    Label* gain_text = nullptr;  // the "+N", on its tag; hidden between gains
    Image* gain_chip = nullptr;  // the tag
    RectTransform* badge = nullptr;

    // Shows `value`. The first call only sets it; later gains give the feedback above.
    void ChangeTo(int value, bool count_up);
    int Shown() const { return shown_; }
    bool Counting() const { return counting_; }

    void Update() override;
    void ForEachRef(RefVisitor& refs) override;

    // The counter on `label`, with its "+N" under `badge` (the label's panel).
    static CoinCounter* Attach(Label* label, RectTransform* badge);

  private:
    void Write(int value);
    void PlaceGain();
    Object* GainObject() const;
    RectTransform* RectOfGain() const;
    glm::vec2 gain_home_{0.f, 0.f};  // where the "+N" starts, from the badge's centre
    bool known_ = false;
    int shown_ = 0, from_ = 0, to_ = 0;
    bool counting_ = false;
    double count_start_ = 0.0, gain_start_ = -1.0;
};

}  // namespace sprout
