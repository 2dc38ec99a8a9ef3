/*
 * Runs one section of a level and hands over to the next. Sections form a chain through
 * next_level_section; Start on the first one numbers the chain and activates either itself or the
 * section that asks the question to resume from. Leaving a section passes through three steps: the
 * meters are checked, an ad may be played, and then either a transition starts or the
 * level-complete screen opens. A section brought in by a move or a switch goes through
 * SetUpLevelSection first and ActivateLevelSection last, and the game manager's
 * level_instance_manager tells which section is current.
 */
#include "level/LevelInstanceManager.h"

#include <algorithm>

#include "level/AssetsManager.h"
#include "level/ChoicesData.h"
#include "level/ChoicesWidget.h"
#include "level/GameManager.h"
#include "level/InternalLevelProgressionWidget.h"
#include "level/LevelAccess.h"
#include "level/LevelCameraBrain.h"
#include "level/LevelCompleteManager.h"
#include "platform/engine/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameTimes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/characters/MotherWidget.h"
#include "presentation/characters/Reaction_SO.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/meters/StatusBarsWidget.h"
#include "presentation/meters/StatusImpactParticlesWidget.h"
#include "services/AnalyticsManager.h"
#include "services/LevelAds.h"

namespace sprout {
namespace {

void SetBlend(LevelCameraBrain* brain, float seconds) {
    if (brain) brain->SetDefaultBlend(seconds);
}

void HideBrain(LevelCameraBrain* brain) {
    if (brain) brain->gameObject()->SetActive(false);
}

}  // namespace

// The meters and the coin panel are only ever opened here, so a section without the flag leaves
// them as they were. The home button is set either way.
void LevelInstanceManager::Start() {
    AssetsManager* assets = LevelAccess::Assets();
    GameManager* game = LevelAccess::Game();
    if (!assets || !game || !game->Booted()) return;
    if (activate_status_widget) {
        if (StatusBarsWidget* bars = assets->status_bars_widget.get()) bars->Open();
        if (Object* coins = assets->coin_count_panel.get()) coins->SetActive(true);
    }
    if (GenericButton* home = assets->home_button.get()) home->gameObject()->SetActive(activate_home_button);

    // A later section is brought in by a transition or a switch, which activates it.
    if (game->level_instance_manager) return;

    game->level_sections_count = SetInternalLevelIndexs();
    GlobalSystemsManager* global = GlobalSystemsManager::globalSystemsManager.get();
    // A resume request counts only if it names this level and a real question; -1 means there is
    // none.
    if (global && global->continue_from_level == level_index && global->continue_from_question != -1) {
        const int question = global->continue_from_question;
        ContinueFromQuestion(question);
        // The request is used up here, so that a later start of the same level begins with its
        // first section.
        global->continue_from_level = -1;
        global->continue_from_question = -1;
        return;
    }
    ActivateLevelSection();
}

// Numbers the chain from 0, beginning with this section, and returns its length: three sections
// get 0, 1 and 2, and the result is 3. It has to be called on the first section for the numbers to
// fit the whole level.
int32_t LevelInstanceManager::SetInternalLevelIndexs() {
    int32_t n = 0;
    for (LevelInstanceManager* s = this; s; s = s->next_level_section.get()) {
        s->internal_level_index = n++;
        if (n > 10000) break;  // a chain that loops back on itself is an authoring error
    }
    return n;
}

bool LevelInstanceManager::ContainsQuestion(int question_id) const {
    return std::find(question_ids.begin(), question_ids.end(), question_id) != question_ids.end();
}

// Searches from this section onward and takes the first that lists the question. If that is this
// section, there is nothing to switch away from and it is simply activated.
void LevelInstanceManager::ContinueFromQuestion(int question_id) {
    for (LevelInstanceManager* s = this; s; s = s->next_level_section.get()) {
        if (!s->ContainsQuestion(question_id)) continue;
        if (s == this)
            ActivateLevelSection();
        else
            InstantSwitchLevelInstance(s);
        return;
    }
    // The authored question lists should make this impossible; start from the beginning.
    Log::Errorf("LevelInstanceManager: no section of level {} asks question {}; starting the level over", level_index,
                question_id);
    ActivateLevelSection();
}

// The order matters: the other section is shown with its camera off, this one's brain is hidden,
// the new camera is enabled and the view cuts to it. Only then is this section hidden and the
// other made current. A null instance changes nothing.
void LevelInstanceManager::InstantSwitchLevelInstance(LevelInstanceManager* instance) {
    if (!instance) return;
    instance->SetUpLevelSection();
    HideBrain(main_cinema_machine_brain.get());
    if (VirtualCamera* cam = instance->default_virtual_camera.get()) cam->SetEnabled(true);
    SetBlend(main_cinema_machine_brain.get(), kSettledBlend);
    SetBlend(instance->main_cinema_machine_brain.get(), kSettledBlend);
    // At once means a cut: a blend would sweep across the hidden sets in between.
    if (CameraBrain* brain = CameraBrain::Current()) brain->Cut();
    gameObject()->SetActive(false);
    instance->ActivateLevelSection();
}

// The scene is added to what is already loaded. The sequence then lasts one more second for a
// caller that awaits it.
Sequence LevelInstanceManager::ActuallyLoadNextScene() {
    Engine::Current().LoadScene("New Scene 2", LoadSceneMode::Additive);
    co_await Wait(1.0);
}

void LevelInstanceManager::LoadJailScene() { Engine::Current().LoadScene("jail_scene"); }

// The camera is switched off before the object is shown, so the view does not move yet; the caller
// enables it when the move should begin. Should Start run on the new section now, it finds a
// current section already attached and does not activate a second time.
void LevelInstanceManager::SetUpLevelSection() {
    FrameTimes::Note(FrameKind::SectionLoad);
    if (VirtualCamera* cam = default_virtual_camera.get()) cam->SetEnabled(false);
    gameObject()->SetActive(true);
}

void LevelInstanceManager::ActivateLevelSection() {
    FrameTimes::Note(FrameKind::SectionLoad);
    // Attached before the staging plays, so calls fired by the staging already find this section
    // as the current one, and its question on the panel.
    if (GameManager* game = LevelAccess::Game()) game->AttachLevelInstanceManager(this);
    AssetsManager* assets = LevelAccess::Assets();
    if (assets)
        if (ChoicesWidget* widget = assets->choices_widget.get()) widget->current_choice_data = choices_data.get();
    if (TimelinePlayer* staging = activate_level_events.get()) {
        staging->gameObject()->SetActive(true);
        staging->Play();
    }
    // While this section plays, the art it shows later (what its staging or a reaction turns on:
    // a prop, tears), the question card and an answer's meter badges, and what follows it (the
    // next section the camera blends to, or the birthday) is prepared, so no frame rasterises it.
    ReadyArtAhead(*gameObject());
    if (CharacterWidget* child = main_character.get()) ReadyArtAhead(*child->gameObject());
    if (assets) {
        if (ChoicesWidget* widget = assets->choices_widget.get()) ReadyArtAhead(*widget->gameObject());
        if (StatusImpactParticlesWidget* badges = assets->status_impact_particles_widget.get())
            ReadyArtAhead(*badges->gameObject());
    }
    // Preparation looks one step ahead only: the next section if there is one, otherwise the
    // level-complete screen.
    if (LevelInstanceManager* next = next_level_section.get())
        ReadyArtAhead(*next->gameObject());
    else if (LevelCompleteManager* complete = my_level_complete_manager.get())
        ReadyArtAhead(*complete->gameObject());
}

// The meters decide first, and failure has priority: one meter at zero fails the level. If all
// stand at one hundred the level ends here, even with sections left and without asking for an ad.
void LevelInstanceManager::TriggerGotoNextLevelSection() {
    GameManager* game = LevelAccess::Game();
    FAIL_IF_UNWIRED(game);
    if (game->DidAnyStatusReachZero()) {
        game->TriggerActivateFailedScenario();
        return;
    }
    if (game->DidAllStatusReachOneHundred()) {
        OpenLevelComplete(true);
        return;
    }
    TestThenTriggerGotoNextLevelSection();
}

void LevelInstanceManager::TestThenTriggerGotoNextLevelSection() {
    GameManager* game = LevelAccess::Game();
    AssetsManager* assets = LevelAccess::Assets();
    InternalLevelProgressionWidget* progress = assets ? assets->internalLevelProgressionWidget.get() : nullptr;
    const int level = game ? game->GetLevelNumber() : -1;
    // Without the progress widget the count comes from the section's place in the chain: the
    // section with index 0 counts as one passed.
    const int passed = progress ? progress->sections_passed : internal_level_index + 1;
    if (LevelAds::CanPlayInterstitial(level, passed)) {
        // The ad's result arrives later, when this section may be gone, so the callback holds a
        // Ref and checks it.
        Ref<LevelInstanceManager> self = this;
        LevelAds::PlayInterstitialAd(
            AnalyticsManager::question_answered_placement,
            [self](AdResult response) {
                if (LevelInstanceManager* s = self.get()) s->PlayInterstitialAdCallback(response);
            },
            AdRequesterType::level);
        return;
    }
    ActuallyTriggerGotoNextLevelSection();
}

// An ad that was not shown counts like one that was completed, so a missing ad does not hold up
// the level. Any other result starts no move from here.
void LevelInstanceManager::PlayInterstitialAdCallback(AdResult response) {
    if (response == AdResult::NotShown || response == AdResult::Completed) ActuallyTriggerGotoNextLevelSection();
}

// The pending widgets are handed over before either way on, so this happens for a next section and
// for the end of the level alike. A next section takes priority over a level-complete screen.
void LevelInstanceManager::ActuallyTriggerGotoNextLevelSection() {
    if (GameManager* game = LevelAccess::Game()) game->TransferTempAffectWidgetsToGlobal();
    if (next_level_section) {
        StartSequence(GotoNextLevelSection());
        return;
    }
    if (my_level_complete_manager) {
        GameManager* game = LevelAccess::Game();
        OpenLevelComplete(game && game->DidAllStatusReachOneHundred());
    }
}

void LevelInstanceManager::OpenLevelComplete(bool all_stats_100) {
    LevelCompleteManager* complete = my_level_complete_manager.get();
    if (!complete) {
        Log::Errorf("LevelInstanceManager: section {} of level {} has no level-complete screen", internal_level_index,
                    level_index);
        return;
    }
    // SetUp comes last, so the object is active and the flag is set by the time it runs.
    complete->gameObject()->SetActive(true);
    complete->all_stats_100 = all_stats_100;
    complete->SetUp();
}

// Moves on in one of two ways. With a cover image the view fades out, cuts and fades in, all
// within this sequence; without one the cameras blend and GotoSectionComplete finishes the move.
Sequence LevelInstanceManager::GotoNextLevelSection() {
    LevelInstanceManager* next = next_level_section.get();
    if (!next) co_return;
    AssetsManager* assets = LevelAccess::Assets();
    if (Image* cover = assets ? assets->section_fade.get() : nullptr) {
        // The sets do not join: the view fades out on this one, cuts to the next under the
        // cover and fades in there, so no frame shows the line between them or the child half
        // way across it.
        const double half = std::max(kShortestFade, transition_time_between_level_instances * kFadeShare);
        cover->gameObject()->SetActive(true);
        // With the default 1.5 s transition each fade takes 0.45 s, so the cover is half opaque
        // after 0.225 s. The alpha is written before the test, so the loop ends with the cover
        // fully opaque even when a frame overshoots.
        for (const double start = Time::time;;) {
            const float k = std::min(1.f, static_cast<float>((Time::time - start) / half));
            cover->color.a = k;
            if (k >= 1.f) break;
            co_await NextFrame();
        }
        // Read again because the fade ran over several frames, in which the next section may have
        // gone away.
        next = next_level_section.get();
        if (!next) co_return;
        next->SetUpLevelSection();
        HideBrain(main_cinema_machine_brain.get());
        SetBlend(main_cinema_machine_brain.get(), kSettledBlend);
        SetBlend(next->main_cinema_machine_brain.get(), kSettledBlend);
        if (VirtualCamera* cam = next->default_virtual_camera.get()) cam->SetEnabled(true);
        if (CameraBrain* brain = CameraBrain::Current()) brain->Cut();
        // One frame passes under the full cover after the cut, before the fade in starts to
        // uncover the new section.
        co_await NextFrame();
        for (const double start = Time::time;;) {
            const float k = std::min(1.f, static_cast<float>((Time::time - start) / half));
            cover->color.a = 1.f - k;
            if (k >= 1.f) break;
            co_await NextFrame();
        }
        cover->gameObject()->SetActive(false);
        gameObject()->SetActive(false);
        // This sequence ends at its next suspension now that its object is hidden; the call
        // below still runs in this frame.
        if (LevelInstanceManager* n = next_level_section.get()) n->ActivateLevelSection();
        co_return;
    }
    // Both brains get the same blend time, since this one is hidden and the next one takes over
    // during the move.
    const float t = transition_time_between_level_instances;
    SetBlend(main_cinema_machine_brain.get(), t);
    SetBlend(next->main_cinema_machine_brain.get(), t);
    next->SetUpLevelSection();
    // For this short lead the next section is shown with its camera still off; enabling the camera
    // below begins the blend. With the default time the next section is activated after about 0.1
    // + 1.5 = 1.6 s.
    co_await Wait(kTransitionLead);
    HideBrain(main_cinema_machine_brain.get());
    if (LevelInstanceManager* n = next_level_section.get())
        if (VirtualCamera* cam = n->default_virtual_camera.get()) cam->SetEnabled(true);
    StartSequence(GotoSectionComplete());
}

// Waits out the blend, then gives both brains their settled blend time again, so that later camera
// changes do not take as long as a section move.
Sequence LevelInstanceManager::GotoSectionComplete() {
    co_await Wait(transition_time_between_level_instances);
    LevelInstanceManager* next = next_level_section.get();
    SetBlend(main_cinema_machine_brain.get(), kSettledBlend);
    if (next) SetBlend(next->main_cinema_machine_brain.get(), kSettledBlend);
    GameManager* game = LevelAccess::Game();
    // The game still holds the section being left, because ActivateLevelSection, which attaches
    // the next one, comes after this. In the reverse order this line would hide the section just
    // entered.
    if (LevelInstanceManager* active = game ? game->level_instance_manager.get() : nullptr)
        active->gameObject()->SetActive(false);
    // This sequence ends at its next suspension now that its object is hidden; the calls
    // below still run in this frame.
    if (next) next->ActivateLevelSection();
}

void LevelInstanceManager::SetReactionOfMainCharacter(const Reaction_SO& reaction) {
    if (CharacterWidget* child = main_character.get()) child->SetReaction(reaction.reaction_name);
}

// Cleared first, so calling it again rebuilds the list instead of doubling it.
void LevelInstanceManager::GetContainedQuestions() {
    questions.clear();
    for (ChoicesData* q : gameObject()->GetComponentsInChildren<ChoicesData>(true)) questions.push_back(q);
}

// Lists each Ref member of the class, and a new one has to be added here for the visitor to reach
// it.
void LevelInstanceManager::ForEachRef(RefVisitor& refs) {
    refs(questions, main_camera, main_cinema_machine_brain, mother_widget, main_character, main_timeline,
         default_virtual_camera, mother_virtual_camera, police_virtual_camera, police_point_virtual_camera,
         question_virtual_camera, choices_data, next_level_section, activate_level_events, my_level_complete_manager);
}

}  // namespace sprout
