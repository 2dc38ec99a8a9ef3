// The question card: lays out the question and its answers, takes the tap on an answer (with a
// rewarded video first for a premium one), runs the mother's reaction and applies the answer's
// impacts to the live meters. Built by LevelScene; asked by the level events.
#include "level/ChoicesWidget.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "foundation/LifeAlbum.h"
#include "level/AssetsManager.h"
#include "level/ChoiceButton.h"
#include "level/ChoicesData.h"
#include "level/GameManager.h"
#include "level/LevelAccess.h"
#include "level/LevelBuilderManager.h"
#include "level/LevelInstanceManager.h"
#include "level/content/LocalizationKeys.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/VirtualCamera.h"
#include "platform/render/FontMetrics.h"
#include "platform/ui/Canvas.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/characters/MotherWidget.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/meters/BossLifeBar.h"
#include "presentation/meters/StatusBarsWidget.h"
#include "presentation/meters/StatusImpactParticle.h"
#include "presentation/meters/StatusImpactParticlesWidget.h"
#include "services/AnalyticsManager.h"
#include "services/LevelAds.h"

namespace sprout {
namespace {

// Characters as a reader counts them: UTF-8 code points, not bytes.
size_t CharacterCount(std::string_view text) {
    // Continuation bytes have the form 10xxxxxx and are skipped, so each code point counts once by
    // its lead byte. The two bytes C3 A9 count as one: C3 masks to C0 and is counted, A9 masks to
    // 80 and is not.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// With the mother reacting and no meter at zero, the way from the answer to the next section takes
// about 0.3 + 2.0 + 2 * 0.3 + 2.0 = 4.9 seconds.
constexpr double kMotherSlideSeconds = 0.3;
constexpr double kMotherReactionSeconds = 2.0;
constexpr double kBetweenMetersSeconds = 0.3;
constexpr double kBeforeNextSectionSeconds = 2.0;

// Null when the scene has no level builder; the key lookups below then work on an empty list.
LevelList* Table() {
    LevelBuilderManager* b = LevelBuilderManager::levelBuilderManager.get();
    return b ? &b->levelList : nullptr;
}

}  // namespace

ChoicesWidget::ChoicesWidget()
    : larger_layout_animation(Animator::StringToHash("larger_layout")),
      normal_layout_animation(Animator::StringToHash("normal_layout")) {}

void ChoicesWidget::AskLoadedQuestion() { SetUp(current_choice_data.get()); }

std::string ChoicesWidget::GetRangeID(int level) { return LocalizationKeys::GetRangeID(level); }

// Also leaves the key in localisation_id, which the option keys share, so the member holds only
// the last key built.
std::string ChoicesWidget::GetLocalisationID(int level, int question_number) {
    static LevelList empty;
    LevelList* table = Table();
    localisation_id = LocalizationKeys::GetLocalisationID(table ? *table : empty, level, question_number);
    return localisation_id;
}

std::string ChoicesWidget::GetLocalisedOptionID(int option_index, int level, int question_number) {
    static LevelList empty;
    LevelList* table = Table();
    localisation_id =
        LocalizationKeys::GetLocalisedOptionID(table ? *table : empty, option_index, level, question_number);
    return localisation_id;
}

void ChoicesWidget::SetLayoutTrigger(int32_t hash) {
    if (Animator* a = layout_animator.get()) a->SetTrigger(hash);
}

void ChoicesWidget::SetUp(ChoicesData* data) {
    // Both flags belong to one question and are cleared before any early return.
    // selected_choice_id is not touched here; it changes only when ChoiceMade accepts a tap.
    reward_was_granted = false;
    already_answered = false;
    GameManager* game = LevelAccess::Game();
    // Once a meter has run out no further question opens: the failure starts instead, and the
    // panel and its current question stay as they were.
    if (game && game->DidAnyStatusReachZero()) {
        game->TriggerActivateFailedScenario();
        return;
    }
    if (!data) {
        Log::Error("ChoicesWidget: no question to ask");
        return;
    }
    current_choice_data = data;
    const int level = game ? game->GetLevelIndex() : -1;

    if (Label* q = question_text.get())
        q->SetText(GlobalSystemsManager::Translate(GetLocalisationID(level, data->question_id), data->main_topic));
    // The length is taken from the authoring text, not from the translation, so a question gets
    // the same layout in every language. 39 characters keep the normal layout, 40 take the larger
    // one.
    const bool larger = CharacterCount(data->main_topic) >= kLargerLayoutLength;
    SetLayoutTrigger(larger ? larger_layout_animation : normal_layout_animation);

    // All buttons are hidden first, so a question with two answers does not show the third and
    // fourth of the one before.
    for (auto& b : new_choice_buttons)
        if (ChoiceButton* button = b.get()) button->gameObject()->SetActive(false);

    const size_t count = std::min(data->data.size(), new_choice_buttons.size());
    if (data->data.size() > new_choice_buttons.size())
        Log::Errorf("ChoicesWidget: question {} has {} answers but there are only {} buttons", data->UID,
                    data->data.size(), new_choice_buttons.size());
    for (size_t i = 0; i < count; ++i) {
        const ChoiceData& choice = data->data[i];
        ChoiceButton* button = new_choice_buttons[i].get();
        // A missing button is skipped without shifting the others: button i stands for answer i
        // throughout, and its rectangle and selected_choice_id use the same index.
        if (!button) continue;
        localised_text = GlobalSystemsManager::Translate(
            GetLocalisedOptionID(static_cast<int>(i), level, data->question_id), choice.choice_text);
        button->gameObject()->SetActive(true);
        // The video style marks a premium answer wherever it stands. Other answers are styled by
        // position, with a null style when there are more answers than definitions.
        std::shared_ptr<const ButtonUIDefinition> style =
            choice.choice_type == ChoiceDataType::rewarded_video
                ? watch_video_UI_definition
                : (i < default_UI_definitions.size() ? default_UI_definitions[i] : nullptr);
        button->SetUp(localised_text, choice.choice_image, style, nullptr, true);
        button->play_click_sound = false;  // the chosen answer sounds when it is taken
        button->SetUpMode(choice.choice_type);
    }

    const std::vector<Ref<RectTransform>>* layout = nullptr;
    // The positions follow the question's own number of answers, not the number of buttons that
    // could be filled.
    switch (data->data.size()) {
        case 4:
            layout = &normal_positions;
            break;
        case 3:
            layout = &three_choices_positions;
            break;
        case 2:
            layout = &vertical_combined_positions;
            break;
        default:
            break;  // one answer keeps the rectangles as they are
    }
    // Larger text gets taller answers where the answers span the card: the rows grow half as
    // much as the text does, so the answers keep more of the larger size instead of shrinking
    // back to the authored one, and the close-up's widening (FrameForCard) stays small enough that
    // the child is clear of the card all through the blend to it. The grid's half-width cells are
    // bound by their width, so they stay as laid out.
    const bool full_width = layout == &three_choices_positions || layout == &vertical_combined_positions;
    // A text scale of 1.4 gives 1 + 0.4 * 0.5 = 1.2. A scale below 1 is held at 1, so smaller text
    // never makes the rows shorter than authored.
    const float grow = full_width ? 1.f + std::max(0.f, Label::TextScale() - 1.f) * kAnswerRowGrowth : 1.f;
    if (layout)
        for (size_t i = 0; i < data->data.size() && i < layout->size() && i < choice_buttons_rects.size(); ++i) {
            RectTransform* rect = choice_buttons_rects[i].get();
            // The authored rectangle is copied in before the growth is applied. Otherwise the
            // growth would pile up from question to question: a row of 100 would become 120, then
            // 144.
            SetRectLayout(rect, (*layout)[i].get());
            if (rect) {
                rect->size_delta.y *= grow;
                // Position and height grow by the same factor, so the rows do not run into each
                // other. Two rows 100 high at 60 and -60 stand 20 apart; at 1.2 they are 120 high
                // at 72 and -72, and 24 apart.
                rect->anchored_position.y *= grow;
            }
        }
    // Needs the question's text and the answers' rectangles in place, since it measures both, and
    // must come before FrameForCard, which reads the card height set here.
    LayOutCard(larger, count);

    // The section's close-up frames the characters in the space the card leaves.
    if (LevelInstanceManager* section = LevelAccess::ActiveSection())
        if (VirtualCamera* cam = section->question_virtual_camera.get()) {
            // The pose is set before the camera is switched on, so the blend heads for the final
            // framing from the start.
            FrameForCard(*cam, larger, grow);
            cam->gameObject()->SetActive(true);
            cam->SetEnabled(true);
        }

    gameObject()->SetActive(true);
    // The trigger only moves the animator; Update shows the panel's face once the state is no
    // longer "closed".
    if (Animator* a = my_animator.get()) a->SetTrigger("open");
}

void ChoicesWidget::LayOutCard(bool larger_layout, size_t answers) {
    RectTransform* card = panel_rect.get();
    RectTransform* q = question_rect.get();
    RectTransform* block = answers_rect.get();
    if (!card || !q || !block) return;
    // The answers' block spans the rectangles of the buttons in use (they are centred on it).
    float top = 0.f, bottom = 0.f;
    // Both extents start at zero, the block's centre, and only grow outwards from there. Unused
    // buttons past the answer count keep old rectangles and must not be measured.
    for (size_t i = 0; i < answers && i < choice_buttons_rects.size(); ++i)
        if (RectTransform* r = choice_buttons_rects[i].get()) {
            top = std::max(top, r->anchored_position.y + r->size_delta.y * 0.5f);
            bottom = std::min(bottom, r->anchored_position.y - r->size_delta.y * 0.5f);
        }
    // The block is centred, so it needs twice the larger extent to cover both sides: a top of 130
    // and a bottom of -110 give 260, not 240.
    const float answers_height = std::max(0.f, 2.f * std::max(top, -bottom));
    block->size_delta.y = answers_height;

    const float question_height = QuestionHeight(larger_layout);
    q->size_delta.y = question_height;
    // With answers of 260 and a question of 80 the card is 2 * 24 + 260 + 14 + 80 = 402 high.
    // Without a question the gap is dropped too.
    card->size_delta.y =
        kCardPadding * 2.f + answers_height + (question_height > 0.f ? kCardGap : 0.f) + question_height;
}

// The question's box grows with its lines up to the layout's limit; past that it shrinks.
float ChoicesWidget::QuestionHeight(bool larger_layout) const {
    Label* label = question_text.get();
    RectTransform* q = question_rect.get();
    // A height of zero tells the callers that there is no question box, and they leave out the gap
    // as well.
    if (!label || !q) return 0.f;
    FontMetrics& metrics = FontMetrics::Shared();
    const int lines = larger_layout ? kLargerLayoutLines : kNormalLayoutLines;
    // The limit follows the font size in use, so larger text gets a taller box for the same number
    // of lines. A line skip of 40, two lines and a vertical padding of 6 allow 2 * 40 + 12 = 92.
    const float most =
        metrics.LineSkip(static_cast<int>(label->ResolvedFontSize()), label->bold) * lines + label->padding.y * 2.f;
    const FittedText fitted = FitLabel(*label, {q->WorldRect().width, most}, 1.f, metrics);
    return std::min(most, fitted.layout.size.y + label->padding.y * 2.f);
}

void ChoicesWidget::FrameForCard(VirtualCamera& cam, bool larger_layout, float grow) {
    RectTransform* card = panel_rect.get();
    RectTransform* block = answers_rect.get();
    if (!card || !block) return;
    Object* o = cam.gameObject();
    // The authored pose is recorded when a camera is first met, before anything below moves it.
    // Later questions on the same camera start again from that record, so the widening does not
    // add up.
    if (framed_camera_.get() != &cam) {
        framed_camera_ = &cam;
        framed_pose_ = {o->WorldPosition(), cam.ortho_size};
    }
    const Pose authored = framed_pose_;
    // The card as authored: its rows as laid out and its question at the authored text size.
    const float scale = Label::TextScale();
    // The text scale is shared by all labels, so it is lowered only for this one measurement.
    // Nothing may return between here and the line that restores it, or all text would stay at the
    // authored size.
    Label::SetTextScale(1.f);
    const float authored_question = QuestionHeight(larger_layout);
    Label::SetTextScale(scale);
    // The rows were stretched by grow in both height and position, so dividing the block by it
    // gives the authored height back: 312 / 1.2 = 260.
    const float authored_height = kCardPadding * 2.f + block->size_delta.y / grow +
                                  (authored_question > 0.f ? kCardGap : 0.f) + authored_question;
    // Where the card's bottom stands once open (it may still be sliding in now).
    const float bottom =
        card->anchor_min.y * Canvas::kReferenceHeight + card->anchored_position.y - card->size_delta.y * card->pivot.y;
    // Both tops are measured from the same bottom edge, so they differ only by what the larger
    // text added to the card.
    const float was_top = bottom + authored_height, top = bottom + card->size_delta.y;
    // The stage once seen between the authored card and the HUD is seen between the card and
    // the HUD now: the view widens by the ratio of the two spaces, the HUD's edge held in place.
    if (top <= was_top + 0.5f || stage_top - top < kLeastStage) {
        // Putting the authored pose back matters when an earlier question widened this same
        // camera. The branch covers a card that is at most half a unit taller, and one that leaves
        // too little stage, where the ratio below would grow huge, divide by zero or turn
        // negative.
        o->SetWorldPosition(authored.position);
        cam.ortho_size = authored.ortho_size;
        return;
    }
    // With stage_top at 1555, an authored top of 555 and a top of 755 now, the ratio is 1000 / 800
    // = 1.25, so an ortho size of 5 becomes 6.25.
    const float ortho = authored.ortho_size * (stage_top - was_top) / (stage_top - top);
    const float half = Canvas::kReferenceHeight * 0.5f;
    glm::vec3 at = authored.position;
    // An orthographic view reaches ortho_size above its centre, so widening alone would move the
    // HUD's edge in the world. If that edge lies 0.6 of the half height above the middle, it goes
    // from 3 to 3.75 units above the camera; lowering the camera by 0.6 * 1.25 = 0.75 cancels
    // this.
    at.y += (stage_top - half) * (authored.ortho_size - ortho) / half;
    o->SetWorldPosition(at);
    cam.ortho_size = ortho;
}

void ChoicesWidget::SetRectLayout(RectTransform* one, const RectTransform* two) {
    // With either rectangle missing nothing changes. The pivot is not copied, so the target keeps
    // its own.
    if (!one || !two) return;
    one->anchor_min = two->anchor_min;
    one->anchor_max = two->anchor_max;
    one->anchored_position = two->anchored_position;
    one->size_delta = two->size_delta;
}

void ChoicesWidget::NoteAnswerInAlbum(GameManager& game) {
    LifeAlbum* album = LifeAlbum::Live();
    ChoicesData* data = current_choice_data.get();
    const ChoiceData* choice = SelectedChoice();
    if (!album || !data || !choice) return;
    // How far the meters really moved (a full meter moves no further), not the authored sizes.
    const CharacterSaveData& now = game.active_character_save_data;
    // Without an earlier snapshot the values are compared with themselves, and the movement comes
    // out as zero.
    const CharacterSaveData& before = game.OLD_active_character_save_data.value_or(now);
    // Gains and losses add up instead of cancelling: brain from 95 to 100 and heart from 50 to 40
    // make 5 + 10 = 15.
    const float moved = std::abs(now.brain_health - before.brain_health) +
                        std::abs(now.heart_health - before.heart_health) +
                        std::abs(now.moral_health - before.moral_health);
    const int level = game.GetLevelIndex();
    // The album gets the key along with the translated text, so the answer can be told apart
    // independently of the language it was read in.
    const std::string key = GetLocalisedOptionID(selected_choice_id, level, data->question_id);
    album->NoteAnswer(level, key, GlobalSystemsManager::Translate(key, choice->choice_text), moved);
}

const ChoiceData* ChoicesWidget::SelectedChoice() const {
    ChoicesData* data = current_choice_data.get();
    if (!data || selected_choice_id < 0 || selected_choice_id >= static_cast<int>(data->data.size())) return nullptr;
    // The pointer leads into the question's own list and holds only as long as that list is
    // unchanged. Code that waits between uses should take a copy, as AffectStatus does.
    return &data->data[selected_choice_id];
}

void ChoicesWidget::ChoiceMade(int choice_id) {
    // One answer per question: the flag also blocks taps while a video is being requested or
    // shown. Only SetUp and ResetChoices clear it.
    if (already_answered) return;
    ChoicesData* data = current_choice_data.get();
    if (!data || choice_id < 0 || choice_id >= static_cast<int>(data->data.size())) {
        Log::Errorf("ChoicesWidget: tap on answer {} of a question that has no such answer", choice_id);
        return;
    }
    already_answered = true;
    selected_choice_id = choice_id;
    const ChoiceData& choice = data->data[choice_id];
    if (choice.choice_type != ChoiceDataType::rewarded_video) {
        ActuallyMakeChoice();
        return;
    }
    // With no video ready the tap is taken back, so the player can try again or pick another
    // answer.
    if (!LevelAds::IsRewardedAdReady()) {
        ResetChoices();
        return;
    }
    // The response may arrive after the level has gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    Ref<ChoicesWidget> self = this;
    LevelAds::PlayRewardedAd(
        AnalyticsManager::premium_choice_placement,
        [self](AdResult response) {
            if (ChoicesWidget* w = self.get()) w->ChoiceVideoResponse(response);
        },
        AnalyticsManager::premium_choice_placement, choice.choice_text, 1, AdRequesterType::level);
}

void ChoicesWidget::ChoiceVideoResponse(AdResult response) {
    // Completed only notes the reward; the answer is applied on Closed, when the video no longer
    // covers the reactions. Closed without a Completed before it, or NotShown, gives the question
    // back to the player.
    switch (response) {
        case AdResult::Completed:
            reward_was_granted = true;
            break;
        case AdResult::Closed:
            if (reward_was_granted)
                ActuallyMakeChoice();
            else
                ResetChoices();
            break;
        case AdResult::NotShown:
            ResetChoices();
            break;
        default:
            break;
    }
}

void ChoicesWidget::ResetChoices() {
    // Undoes a tap in both places: the tapped button is enabled again and the flag that ChoiceMade
    // tests is cleared.
    if (selected_choice_id >= 0 && selected_choice_id < static_cast<int>(new_choice_buttons.size()))
        if (ChoiceButton* b = new_choice_buttons[selected_choice_id].get()) b->enableButton(true);
    already_answered = false;
}

void ChoicesWidget::ActuallyMakeChoice() {
    const ChoiceData* choice = SelectedChoice();
    ChoicesData* data = current_choice_data.get();
    if (!choice || !data) return;
    Audio::Instance().PlayEffect("answer");
    Close();
    LevelInstanceManager* section = LevelAccess::ActiveSection();
    // A sum of exactly zero still counts as happy, so an answer with +10 and -10 does not make the
    // child cry.
    if (choice->use_auto_main_character_reaction && section)
        if (CharacterWidget* child = section->main_character.get())
            child->SetReaction(choice->ImpactSum() >= 0.f ? "happy" : "crying_eyes_closed");
    // The two ways exclude each other. The mother's sequence applies the impacts and moves the
    // level on itself; otherwise that is left to the answer's own timeline, as nothing here starts
    // AffectStatus for it.
    if (choice->invoke_mothers_reaction)
        StartSequence(MotherReaction());
    else
        data->InvokeAnswerEvents(selected_choice_id);

    GameManager* game = LevelAccess::Game();
    if (AnalyticsManager* analytics = AnalyticsManager::ActiveAnalytics())
        analytics->LogChoiceSelectedEvent(data->main_topic, selected_choice_id, choice->choice_text,
                                          game ? game->GetLevelNumber() : -1, data->question_id);
    if (game && game->CanSendFtueEvents()) game->DoFtueStuff(data->question_id);
}

void ChoicesWidget::Close() {
    if (Animator* a = my_animator.get()) a->SetTrigger("close");
    // Back to the normal layout, so the next question starts from there whichever layout this one
    // used.
    SetLayoutTrigger(normal_layout_animation);
}

void ChoicesWidget::InvokeMotherReaction() { StartSequence(MotherReaction()); }

Sequence ChoicesWidget::MotherReaction() {
    LevelInstanceManager* section = LevelAccess::ActiveSection();
    if (section)
        if (VirtualCamera* cam = section->mother_virtual_camera.get()) {
            cam->gameObject()->SetActive(true);
            cam->SetEnabled(true);
        }
    MotherWidget* mother = section ? section->mother_widget.get() : nullptr;
    const ChoiceData* choice = SelectedChoice();
    // This sequence can also be started by an authored event, so there may be no chosen answer;
    // the mother then plays idle.
    const MothersReaction reaction = choice ? choice->mothers_reaction : MothersReaction::idle;
    if (mother && mother->off_screen_position && mother->on_screen_position) {
        const double start = Time::time;
        for (;;) {
            // Progress comes from elapsed time, not from a frame count: 0.15 of the 0.3 seconds is
            // halfway at any frame rate. The cap at 1 keeps a long frame from carrying her past
            // the mark.
            float t = static_cast<float>((Time::time - start) / kMotherSlideSeconds);
            t = std::min(t, 1.f);
            glm::vec3 from = mother->off_screen_position->WorldPosition();
            glm::vec3 to = mother->on_screen_position->WorldPosition();
            mother->gameObject()->SetWorldPosition(glm::mix(from, to, t));
            // Tested after the move, so she stands exactly on the mark before her animation
            // starts.
            if (t >= 1.f) {
                mother->DoAnimation(reaction);
                break;
            }
            co_await NextFrame();
        }
    } else {
        Log::Error("ChoicesWidget: the active section has no mother to react");
        // Waits as long as the slide would have taken, so the steps after it keep their timing
        // without a mother.
        co_await Wait(kMotherSlideSeconds);
    }
    co_await Wait(kMotherReactionSeconds);
    // Awaited rather than started on its own, because the test for an empty meter below needs the
    // impacts applied first.
    co_await AffectStatus();
    GameManager* game = LevelAccess::Game();
    if (!game) co_return;
    if (game->DidAnyStatusReachZero()) {
        co_await game->ActivateFailedScenario();
        co_return;
    }
    co_await Wait(kBeforeNextSectionSeconds);
    // The active section is looked up again, since several seconds have passed since the start of
    // the sequence.
    if (LevelInstanceManager* now = LevelAccess::ActiveSection()) now->TestThenTriggerGotoNextLevelSection();
}

void ChoicesWidget::InvokeAffectStatus() {
    AssetsManager* assets = LevelAccess::Assets();
    // AffectStatus updates the bars but does not activate them, so a hidden widget is switched on
    // here first.
    if (assets)
        if (StatusBarsWidget* bars = assets->status_bars_widget.get())
            if (!bars->gameObject()->activeSelf()) bars->gameObject()->SetActive(true);
    StartSequence(AffectStatus());
}

Sequence ChoicesWidget::AffectStatus() {
    AssetsManager* assets = LevelAccess::Assets();
    GameManager* game = LevelAccess::Game();
    const ChoiceData* picked = SelectedChoice();
    if (!assets || !game || !picked) {
        Log::Error("ChoicesWidget: no answer to apply");
        co_return;
    }
    // Copied because the sequence waits twice below, and the pointer would not survive a change to
    // the question's answers in between.
    const ChoiceData choice = *picked;
    LevelInstanceManager* section = LevelAccess::ActiveSection();
    CharacterWidget* child = section ? section->main_character.get() : nullptr;
    glm::vec3 anchor{0.f};
    if (child) {
        // The effect appears a little above the head pivot, or higher above the child's root when
        // there is no pivot. Without a child it stays at the world origin.
        if (Object* head = child->head_pivot_transform)
            anchor = head->WorldPosition() + glm::vec3(0.f, 0.75f, 0.f);
        else
            anchor = child->gameObject()->WorldPosition() + glm::vec3(0.f, 1.471f, 0.f);
    }

    // Cleared first, so that without a template the indicators of an earlier answer are not used
    // again.
    impact_particles_widget = nullptr;
    if (StatusImpactParticlesWidget* templ = assets->status_impact_particles_widget.get()) {
        // Each answer plays on a fresh copy, which leaves the template unchanged. The copy has no
        // parent and is placed in world space, so it does not follow the child.
        Object* copy = Object::Instantiate(*templ->gameObject(), nullptr);
        copy->SetParent(nullptr);
        copy->transform.local_euler = glm::vec3(0.f);
        copy->SetWorldPosition(anchor);
        copy->SetActive(true);
        impact_particles_widget = copy->GetComponent<StatusImpactParticlesWidget>();
    }

    // All three meters change in the data at once; only their display is staggered. This has to
    // come before NoteAnswerInAlbum, which compares the new values with the earlier snapshot.
    game->UpdateHealthValues(choice);
    const CharacterSaveData& c = game->active_character_save_data;
    NoteAnswerInAlbum(*game);
    StatusBarsWidget* bars = assets->status_bars_widget.get();
    StatusImpactParticlesWidget* indicators = impact_particles_widget.get();

    // The bar is given the resulting value as a fraction, 65 as 0.65, while the indicator gets the
    // answer's authored impact.
    if (bars && bars->brain_bar) bars->brain_bar->UpdateInterface(c.brain_health / 100.f, true);
    if (indicators && indicators->brain) indicators->brain->SetUp(choice.brain_impact);
    co_await Wait(kBetweenMetersSeconds);

    // Fetched again after each wait, because the bars or the copied indicators may have been
    // destroyed meanwhile.
    bars = assets->status_bars_widget.get();
    indicators = impact_particles_widget.get();
    if (bars && bars->heart_bar)
        bars->heart_bar->UpdateInterface(game->active_character_save_data.heart_health / 100.f, true);
    if (indicators && indicators->heart) indicators->heart->SetUp(choice.heart_impact);
    co_await Wait(kBetweenMetersSeconds);

    bars = assets->status_bars_widget.get();
    indicators = impact_particles_widget.get();
    if (bars && bars->moral_bar)
        bars->moral_bar->UpdateInterface(game->active_character_save_data.moral_health / 100.f, true);
    if (indicators && indicators->moral) indicators->moral->SetUp(choice.moral_impact);
}

// Ends the question without an answer: no impacts are applied and no reaction runs.
void ChoicesWidget::ForceFail() {
    if (Animator* a = my_animator.get()) a->SetTrigger("close");
    if (GameManager* game = LevelAccess::Game()) game->TriggerActivateFailedScenario();
}

void ChoicesWidget::Update() {
    // The panel's face follows its open/close states; the component itself stays awake so the
    // reactions it runs are not cut short.
    Animator* a = my_animator.get();
    Object* face = panel.get();
    if (!a || !face) return;
    // Before its first trigger the animator has entered no state yet: that is closed too, or the
    // empty card would stand over the opening moment of the level.
    const std::string& state = a->CurrentState();
    const bool shown = !state.empty() && state != "closed";
    // Written only on a change, so the face is not switched again every frame.
    if (face->activeSelf() != shown) face->SetActive(shown);
}

void ChoicesWidget::ForEachRef(RefVisitor& refs) {
    // The button styles are held by shared_ptr rather than Ref, so they are not handed to the
    // visitor.
    refs(my_animator, choice_buttons_rects, normal_positions, horizontal_combined_positions,
         vertical_combined_positions, three_choices_positions, choice_buttons, new_choice_buttons, choices_holder,
         question_text, current_choice_data, impact_particles_widget, layout_animator, panel, panel_rect, question_rect,
         answers_rect);
}

}  // namespace sprout
