#pragma once
#include <cstdint>

#include "foundation/Identifiers.h"
#include "platform/engine/Animator.h"
#include "platform/ui/Image.h"
#include "presentation/ui_kit/GenericButton.h"

namespace sprout {

class ChoicesWidget;

// An answer button. A premium answer shows its shine and video badge and animates.
// Its tap goes to ChoicesWidget::ChoiceMade(choice_index): that binding is part of the panel,
// so SetUp (which drops the listeners added at run time) leaves it alone.
class ChoiceButton : public GenericButton {
  public:
    Ref<Animator> animator;
    Ref<Object> shine;
    Ref<Object> top_right_icon;
    Ref<Object> top_right_sparkle;
    // The caption's inset from the button's sides (canvas units): a premium answer's is wider, for
    // its mark on the corner.
    float caption_inset = 40.f;
    float marked_caption_inset = 76.f;
    Ref<Image> pattern_image;
    Ref<ChoicesWidget> choices_widget;
    int32_t choice_index = 0;

    void SetUpMode(ChoiceDataType type);
    void Clicked() override;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<ChoiceButton>(*this); }
    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
