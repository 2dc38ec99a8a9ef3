#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Identifiers.h"
#include "level/content/EntryPoints.h"

namespace sprout {

// One answer of a question.
struct ChoiceData {
    std::string choice_text;   // authoring-language text: fallback, analytics value
    std::string choice_image;  // art path under content/art; when set the button shows it instead of text
    float brain_impact = 0;
    float heart_impact = 0;
    float moral_impact = 0;
    ChoiceDataType choice_type = ChoiceDataType::normal;
    // A fresh answer lets the mother react, so an answer nobody authored further still moves on.
    bool invoke_mothers_reaction = true;
    MothersReaction mothers_reaction = MothersReaction::idle;
    bool use_auto_main_character_reaction = true;
    std::vector<EntryPointCall> m_MyEvent;  // run instead of the mother's reaction

    float ImpactSum() const { return brain_impact + heart_impact + moral_impact; }
};

// One question of a section, with its answers in display order (at most four).
struct QuestionData {
    std::string UID;
    int32_t question_id = -1;  // number within its level, from 1
    std::string main_topic;    // authoring-language text: fallback, layout measure, analytics value
    std::vector<ChoiceData> data;
};

}  // namespace sprout
