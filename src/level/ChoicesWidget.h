#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "level/content/QuestionData.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ui_kit/ButtonUIDefinition.h"
#include "presentation/ui_kit/GenericButton.h"
#include "services/AdResult.h"

namespace sprout {

class ChoicesData;
class ChoiceButton;
class StatusImpactParticlesWidget;
class GameManager;
class VirtualCamera;

// The level's question panel: shows the active section's question, takes one answer (a
// premium one only after a rewarded video), then runs the child's and the mother's reactions
// and the impacts, and hands over to the next section or to the failure.
class ChoicesWidget : public Behaviour<ChoicesWidget> {
  public:
    static constexpr size_t kLargerLayoutLength = 40;  // characters of the authoring text
    static constexpr float kCardPadding = 24.f;        // canvas units around the card's content
    static constexpr float kCardGap = 14.f;            // between the question and the answers
    static constexpr int kNormalLayoutLines = 2;       // question lines before the text shrinks
    static constexpr int kLargerLayoutLines = 3;
    static constexpr float kLeastStage = 300.f;      // canvas units of stage kept above a tall card
    static constexpr float kAnswerRowGrowth = 0.5f;  // of the text size's growth, for full-width answers

    // Canvas height (y up) of the HUD row's lowest edge: the stage the card leaves lies below it.
    float stage_top = 1555.f;

    Ref<Animator> my_animator;  // "open", "close"
    std::vector<Ref<RectTransform>> choice_buttons_rects;
    std::vector<Ref<RectTransform>> normal_positions;
    std::vector<Ref<RectTransform>> horizontal_combined_positions;
    std::vector<Ref<RectTransform>> vertical_combined_positions;
    std::vector<Ref<RectTransform>> three_choices_positions;
    std::vector<Ref<GenericButton>> choice_buttons;
    std::vector<Ref<ChoiceButton>> new_choice_buttons;
    Ref<Object> choices_holder;
    Ref<Label> question_text;
    int32_t selected_choice_id = -1;
    Ref<ChoicesData> current_choice_data;
    std::vector<std::shared_ptr<const ButtonUIDefinition>> default_UI_definitions;
    std::shared_ptr<const ButtonUIDefinition> watch_video_UI_definition;
    int32_t larger_layout_animation;
    int32_t normal_layout_animation;
    bool already_answered = false;
    bool enable_button_temp = false;
    std::string localisation_id;
    std::string localised_text;
    bool reward_was_granted = false;
    Ref<StatusImpactParticlesWidget> impact_particles_widget;
    // The layout triggers go to their own state machine ("normal", "larger"), so they never
    // wait behind an open or a close.
    Ref<Animator> layout_animator;
    Ref<Object> panel;  // what the open/close states show and hide
    // The card's height follows its content: the question's lines and the rows of answers.
    Ref<RectTransform> panel_rect;
    Ref<RectTransform> question_rect;
    Ref<RectTransform> answers_rect;

    ChoicesWidget();

    void AskLoadedQuestion();
    static std::string GetRangeID(int level);
    std::string GetLocalisationID(int level, int question_number);
    std::string GetLocalisedOptionID(int option_index, int level, int question_number);
    void SetUp(ChoicesData* data);
    static void SetRectLayout(RectTransform* one, const RectTransform* two);
    void ChoiceMade(int choice_id);
    void ChoiceVideoResponse(AdResult response);
    void ResetChoices();
    void ActuallyMakeChoice();
    void Close();
    void InvokeMotherReaction();
    Sequence MotherReaction();
    void InvokeAffectStatus();
    Sequence AffectStatus();
    void ForceFail();

    // Sizes the card to the question shown and the answers' layout (larger layout: more lines).
    void LayOutCard(bool larger_layout, size_t answers);
    // The question's box height for its text as fitted now (at the player's text size).
    float QuestionHeight(bool larger_layout) const;
    // The section's close-up, widened when a larger text makes the card taller than it was
    // authored for, so the stage it framed fits the space the card leaves; `grow` is how much
    // the answer rows grew with the text.
    void FrameForCard(VirtualCamera& cam, bool larger_layout, float grow);

    // The answer being processed, or null.
    const ChoiceData* SelectedChoice() const;
    // Tells the album how far the answer just applied moved the meters.
    void NoteAnswerInAlbum(GameManager& game);

    void Update() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    struct Pose {
        glm::vec3 position{0.f};
        float ortho_size = 0.f;
    };
    // The close-up last framed for the card, and its pose as authored (a camera of a later
    // section is a new object, so the weak reference tells the two apart).
    Ref<VirtualCamera> framed_camera_;
    Pose framed_pose_;

    void SetLayoutTrigger(int32_t hash);
};

}  // namespace sprout
