/*
 * Connects a question's authored events to the scene's shared question panel and plays the
 * timeline of an answer that has its own. The panel keeps all the state of asking and answering.
 * AskThisQuestion hands it this object, and the panel later calls InvokeAnswerEvents with the
 * index of the answer taken. The rest copies the question to and from the plain QuestionData that
 * the importer fills.
 */
#include "level/ChoicesData.h"

#include "level/AssetsManager.h"
#include "level/ChoicesWidget.h"
#include "level/LevelAccess.h"
#include "level/content/QuestionTable.h"
#include "platform/engine/Log.h"

namespace sprout {
namespace {
ChoicesWidget* Widget() {
    AssetsManager* assets = LevelAccess::Assets();
    ChoicesWidget* w = assets ? assets->choices_widget.get() : nullptr;
    if (!w) Log::Error("ChoicesData: no question panel in this scene");
    return w;
}
}  // namespace

void ChoicesData::AskThisQuestion() {
    if (ChoicesWidget* w = Widget()) w->SetUp(this);
}

void ChoicesData::AffectStatus() {
    if (ChoicesWidget* w = Widget()) w->InvokeAffectStatus();
}

void ChoicesData::InvokeMothersReaction() {
    if (ChoicesWidget* w = Widget()) w->InvokeMotherReaction();
}

bool ChoicesData::InvokeAnswerEvents(int index) {
    // A negative index, one past the end and an empty entry all give null, so answer_events may be
    // shorter than the list of answers.
    TimelinePlayer* player =
        index >= 0 && index < static_cast<int>(answer_events.size()) ? answer_events[index].get() : nullptr;
    if (!player) {
        Log::Errorf("ChoicesData {}: answer {} has no events of its own; the level cannot go on from it", UID, index);
        return false;
    }
    player->gameObject()->SetActive(true);
    player->Play();
    return true;
}

QuestionData ChoicesData::ToQuestionData() const {
    QuestionData q;
    q.UID = UID;
    q.question_id = question_id;
    q.main_topic = main_topic;
    q.data = data;
    return q;
}

void ChoicesData::Assign(const QuestionData& q) {
    UID = q.UID;
    question_id = q.question_id;
    main_topic = q.main_topic;
    data = q.data;
}

void ChoicesData::ExtractQuestionData(std::string_view tab_separated_content) {
    // answer_events is not part of the copy, so an import leaves the timelines where they were,
    // still matched by index.
    QuestionData q = ToQuestionData();
    sprout::ExtractQuestionData(q, tab_separated_content);
    Assign(q);
}

float ChoicesData::GetFloat(std::string_view val) { return sprout::GetFloat(val); }

void ChoicesData::ForEachRef(RefVisitor& refs) { refs(answer_events); }

}  // namespace sprout
