#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "level/content/QuestionData.h"
#include "platform/engine/Component.h"
#include "platform/engine/TimelinePlayer.h"

namespace sprout {

// One question of a section with its answers in display order (at most four).
class ChoicesData : public Behaviour<ChoicesData> {
  public:
    std::string UID;
    int32_t question_id = -1;
    std::string main_topic;
    std::vector<ChoiceData> data;
    // The answers' own event lists as timelines, by answer index (null where an answer has none).
    std::vector<Ref<TimelinePlayer>> answer_events;

    // Authored event targets.
    void AskThisQuestion();
    void AffectStatus();
    void InvokeMothersReaction();

    // Runs answer `index`'s own events instead of the mother's reaction; false when it has none.
    bool InvokeAnswerEvents(int index);

    // Authoring import of one question table row into this question.
    void ExtractQuestionData(std::string_view tab_separated_content);
    static float GetFloat(std::string_view val);

    // The question as the content layer describes it, and back.
    QuestionData ToQuestionData() const;
    void Assign(const QuestionData& q);

    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
