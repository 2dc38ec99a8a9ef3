#include "level/LevelEventRunner.h"

#include <algorithm>

#include "level/AffectSaveDataWidget.h"
#include "level/AssetsManager.h"
#include "level/ChoicesData.h"
#include "level/ChoicesWidget.h"
#include "level/CommonEventsTrigger.h"
#include "level/GameManager.h"
#include "level/LevelAccess.h"
#include "level/LevelInstanceManager.h"
#include "level/PoliceJailShout.h"
#include "platform/engine/Log.h"
#include "platform/services/JsonReader.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/characters/MotherWidget.h"
#include "presentation/characters/Reaction_SO.h"

namespace sprout {
namespace {

// A call's arguments were checked when the content was read; should one still be of the wrong
// kind, it is reported and the argument's default is used.
JsonReader ArgsReader() { return JsonReader("level events", JsonFailure::KeepDefault); }

std::string Text(const TimelineSignal& s, const char* key) {
    std::string out;
    ArgsReader().ReadString(s.args, key, s.name, out, false);
    return out;
}

int Int(const TimelineSignal& s, const char* key, int fallback) {
    int32_t out = fallback;
    ArgsReader().ReadInt(s.args, key, s.name, out, false);
    return out;
}

bool Flag(const TimelineSignal& s, const char* key, bool fallback) {
    bool out = fallback;
    ArgsReader().ReadBool(s.args, key, s.name, out, false);
    return out;
}

}  // namespace

void LevelEventRunner::Bind(TimelinePlayer& player, const std::vector<EntryPointCall>& calls) {
    player.play_on_enable = false;
    player.signals.clear();
    for (const EntryPointCall& c : calls) player.signals.push_back(c.ToSignal());
    std::stable_sort(player.signals.begin(), player.signals.end(),
                     [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
    Ref<LevelEventRunner> self = this;
    player.on_signal = [self](const TimelineSignal& s) {
        if (LevelEventRunner* r = self.get()) r->Run(s);
    };
}

void LevelEventRunner::Run(const TimelineSignal& s) {
    const EntryPointInfo* info = EntryPoints::Find(s.name);
    if (!info) {
        Log::Errorf("level events: unknown call \"{}\"", s.name);
        return;
    }
    AssetsManager* assets = LevelAccess::Assets();
    GameManager* game = assets ? assets->game_manager.get() : nullptr;
    ChoicesWidget* panel = assets ? assets->choices_widget.get() : nullptr;
    LevelInstanceManager* sec = section.get();
    CharacterWidget* child = sec ? sec->main_character.get() : nullptr;
    MotherWidget* mother = sec ? sec->mother_widget.get() : nullptr;
    CommonEventsTrigger* common = trigger.get();

    auto object_named = [&](const std::string& name) -> Object* {
        auto it = objects.find(name);
        Object* o = it != objects.end() ? it->second.get() : nullptr;
        if (!o) Log::Errorf("level events: {}: no object \"{}\" in this section", s.name, name);
        return o;
    };

    switch (info->id) {
        case EntryPoint::TriggerQuestionSystem:
            if (common) common->TriggerQuestionSystem();
            break;
        case EntryPoint::ActivateCamera: {
            const int index = Int(s, "camera", -1);
            if (!common || index < 0 || index >= static_cast<int>(cameras.size())) {
                Log::Errorf("level events: ActivateCamera: no camera {} in this section", index);
                break;
            }
            common->camera = cameras[index].get();
            common->ActivateCamera();
            break;
        }
        case EntryPoint::TriggerAffectStatus:
            if (common) common->TriggerAffectStatus();
            break;
        case EntryPoint::OpenStatusWidget:
            if (common) common->OpenStatusWidget();
            break;
        case EntryPoint::TriggerGoToNextLevelSection:
            if (common) common->TriggerGoToNextLevelSection();
            break;
        case EntryPoint::AskThisQuestion:
            if (ChoicesData* q = question.get()) q->AskThisQuestion();
            break;
        case EntryPoint::AffectStatus:
            if (ChoicesData* q = question.get()) q->AffectStatus();
            break;
        case EntryPoint::InvokeMothersReaction:
            if (ChoicesData* q = question.get()) q->InvokeMothersReaction();
            break;
        case EntryPoint::ForceFail:
            if (panel) panel->ForceFail();
            break;
        case EntryPoint::SetReactionOfMainCharacter:
            if (sec) sec->SetReactionOfMainCharacter(Reaction_SO{Text(s, "reaction")});
            break;
        case EntryPoint::LoadJailScene:
            if (sec) sec->LoadJailScene();
            break;
        case EntryPoint::ActuallyLoadNextScene:
            if (sec) sec->StartSequence(sec->ActuallyLoadNextScene());
            break;
        case EntryPoint::MarkReadyToSave: {
            const std::string name = Text(s, "widget");
            auto it = widgets.find(name);
            AffectSaveDataWidget* w = it != widgets.end() ? it->second.get() : nullptr;
            if (!w) {
                Log::Errorf("level events: MarkReadyToSave: no widget \"{}\" in this section", name);
                break;
            }
            w->MarkReadyToSave(Flag(s, "ready", true));
            break;
        }
        case EntryPoint::IncrementCoinCount:
            if (game) game->IncrementCoinCount(Int(s, "amount", 0));
            break;
        case EntryPoint::MainCharacterSetExpression:
            if (child) child->SetExpression(Text(s, "expression"));
            break;
        case EntryPoint::MainCharacterSetAnimation:
            if (child)
                if (auto anim = TryParse<AnimationState>(Text(s, "animation"))) child->SetAnimation(*anim);
            break;
        case EntryPoint::MainCharacterPlayTears:
            if (child) child->PlayTears(Flag(s, "play", true));
            break;
        case EntryPoint::MotherSetExpression:
            if (mother) mother->SetExpression(Text(s, "expression"));
            break;
        case EntryPoint::MotherDoAnimation:
            if (mother)
                if (auto r = TryParse<MothersReaction>(Text(s, "reaction"))) mother->DoAnimation(*r);
            break;
        case EntryPoint::ShowObject:
            if (Object* o = object_named(Text(s, "object"))) o->SetActive(true);
            break;
        case EntryPoint::HideObject:
            if (Object* o = object_named(Text(s, "object"))) o->SetActive(false);
            break;
        case EntryPoint::PoliceJailShout: {
            PoliceJailShout* shout = police_shout.get();
            if (!shout) break;
            shout->show_important_layer_mask.clear();
            if (auto it = s.args.find("show_important_layer_mask"); it != s.args.end() && it->is_array()) {
                JsonReader r = ArgsReader();
                const std::string where = JsonReader::Key(s.name, "show_important_layer_mask");
                for (size_t i = 0; i < it->size(); ++i)
                    if (std::string layer; r.GetString((*it)[i], JsonReader::Index(where, i), layer))
                        shout->show_important_layer_mask.push_back(std::move(layer));
            }
            // Showing it is what sets it off; a second shout shows it again.
            shout->gameObject()->SetActive(false);
            shout->gameObject()->SetActive(true);
            break;
        }
    }
}

}  // namespace sprout
