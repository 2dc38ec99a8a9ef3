/*
 * Builds the options window and ties each control to the place where its setting lives. Create
 * makes the controls with handlers that reach the menu through a Ref; SetUp then has to run at
 * each opening to load current values and fit the layout to the consent state. Vibration, music
 * and sounds go into the save record and are saved at once, while the accessibility choices go
 * through Accessibility and need no record. Loading is silent and only a player's change runs a
 * handler, so opening the menu writes nothing back.
 */
#include "services/OptionsMenuWidget.h"

#include "foundation/Accessibility.h"
#include "foundation/GlobalVariables.h"
#include "foundation/SaveDataManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextGroup.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/DeltaDNAManager.h"
#include "services/GDPRManager.h"
#include "services/GlobalServices.h"
#include "services/MainDebugManager.h"
#include "services/ServicesUiFactory.h"

namespace sprout {

namespace {
// The rows of the privacy choices and the privacy policy buttons, from the panel's top.
constexpr float kChoicesRowY = -1010.f;
// The distance to the row above, -1010 - (-1150) = 140, is also the height SetUp takes off the
// panel when the choices row is hidden.
constexpr float kPolicyRowY = -1150.f;
// The height with both rows present. Create starts from it and SetUp derives the shorter one.
constexpr float kPanelHeight = 1660.f;
}  // namespace

void OptionsMenuWidget::SetUp() {
    if (GenericWindowWidget* w = my_generic_window.get()) w->Setup("", "", nullptr);
    SaveDataManager* m = SaveDataManager::saveDataManager;
    // Set without notifying, here and below, or each toggle's handler would store and save the
    // value just loaded. Without a save record the three toggles backed by it keep their state.
    if (Toggle* t = haptics_toggle.get(); t && m) t->SetIsOnWithoutNotify(m->save_data.haptics_enabled);
    if (Toggle* t = music_toggle.get(); t && m) t->SetIsOnWithoutNotify(m->save_data.background_music);
    if (Toggle* t = sound_toggle.get(); t && m) t->SetIsOnWithoutNotify(m->save_data.all_music);
    if (Toggle* t = quieter_effects_toggle.get()) t->SetIsOnWithoutNotify(Accessibility::QuieterEffects());
    if (Toggle* t = reduce_motion_toggle.get()) t->SetIsOnWithoutNotify(Accessibility::ReduceMotion());
    if (Toggle* t = colour_safe_toggle.get()) t->SetIsOnWithoutNotify(Accessibility::ColourSafeMeters());
    ShowTextSize();
    DeltaDNAManager* dna = AnalyticsManager::ProductAnalytics();
    if (Label* l = deltaDNAText.get()) l->SetText(dna ? dna->GetUserID() : std::string());
    if (GenericButton* b = GDPRButton.get()) {
        AdsManager* ads = AdsManager::instance.get();
        // Offered only when an ads manager exists and reports a consent country; with no manager
        // the button is hidden.
        b->gameObject()->SetActive(ads && ads->IS_GDPR_COUNTRY);
        // Row position and panel height are set to absolute values in both cases, so repeated
        // openings don't add up and a changed answer is followed. With the choices the policy
        // button is at -1150 and the panel is 1660 high; without them, -1010 and 1660 - 140 =
        // 1520.
        const bool choices = b->gameObject()->activeSelf();
        if (GenericButton* policy = privacy_policy_button.get())
            if (RectTransform* at = policy->GetComponent<RectTransform>())
                at->anchored_position.y = choices ? kPolicyRowY : kChoicesRowY;
        // Without the choices row the panel is a row shorter, so no empty band is left where it was.
        if (Object* panel = UiKitFactory::WindowPanel(my_generic_window.get()))
            if (auto* rt = panel->GetComponent<RectTransform>())
                rt->size_delta.y = kPanelHeight - (choices ? 0.f : kChoicesRowY - kPolicyRowY);
    }
}

void OptionsMenuWidget::CloseMenu() {
    if (GenericWindowWidget* w = my_generic_window.get()) w->CloseWindow();
}

void OptionsMenuWidget::HapticsToggleChanged() {
    SaveDataManager* m = SaveDataManager::saveDataManager;
    // The new state is read from the toggle and written to the record, so both must exist;
    // otherwise nothing changes.
    if (!m || !haptics_toggle) return;
    m->save_data.haptics_enabled = haptics_toggle->is_on;
    m->saveGame();
}

namespace {
// A sound switch: the record's flag and the sound follow the toggle, and the record is saved.
void ApplySoundSwitch(const Toggle* toggle, bool SaveData::*flag, void (Audio::*apply)(bool)) {
    // `flag` and `apply` are member pointers, so one routine serves both switches and the caller
    // picks the pair that belongs together. Without a save record the sound isn't switched either,
    // so it can't change without being stored.
    SaveDataManager* m = SaveDataManager::saveDataManager;
    if (!m || !toggle) return;
    m->save_data.*flag = toggle->is_on;
    (Audio::Instance().*apply)(toggle->is_on);
    m->saveGame();
}
}  // namespace

void OptionsMenuWidget::ToggleBackgroundMusic() {
    ApplySoundSwitch(music_toggle.get(), &SaveData::background_music, &Audio::SetMusicOn);
}

void OptionsMenuWidget::ToggleSoundFX() {
    // The flag named all_music goes with the effects only; music has its own flag and is left
    // alone by this switch.
    ApplySoundSwitch(sound_toggle.get(), &SaveData::all_music, &Audio::SetEffectsOn);
}

void OptionsMenuWidget::QuieterEffectsChanged() {
    // No saveGame here: this choice is not part of the save record, so it also works when there is
    // none.
    if (Toggle* t = quieter_effects_toggle.get()) Accessibility::SetQuieterEffects(t->is_on);
}

void OptionsMenuWidget::ShowTextSize() {
    // The button is checked before its caption is reached through it. At 125 percent the English
    // caption reads "Text size: 125%".
    FAIL_IF_UNWIRED(text_size_button);
    Label* caption = text_size_button->button_text.get();
    FAIL_IF_UNWIRED(caption);
    caption->SetText(GlobalSystemsManager::Translate("options_text_size", "Text size") + ": " +
                     std::to_string(Accessibility::TextSizePercent()) + "%");
}

void OptionsMenuWidget::TextSizeClicked() {
    // The next size is worked out from the current one, then the caption is read back from
    // Accessibility, so it shows the size actually in force.
    Accessibility::SetTextSizePercent(Accessibility::NextTextSizePercent());
    ShowTextSize();
}

void OptionsMenuWidget::ReduceMotionChanged() {
    if (Toggle* t = reduce_motion_toggle.get()) Accessibility::SetReduceMotion(t->is_on);
}

void OptionsMenuWidget::ColourSafeChanged() {
    if (Toggle* t = colour_safe_toggle.get()) Accessibility::SetColourSafeMeters(t->is_on);
}

void OptionsMenuWidget::GDPRClicked() {
    if (GDPRManager* gdpr = GlobalServices::Consent())
        gdpr->SetUp(nullptr, GDPRManager::kControlsPage);
    else
        Log::Error("OptionsMenuWidget: no consent flow to open");
}

void OptionsMenuWidget::LinkClicked(const std::string& url) { UrlOpener::Instance().Open(url); }

// Counts taps on the hidden strip: the first nine return early and the tenth opens the debug
// panel. Neither SetUp nor CloseMenu resets the count, so four taps in one opening and six in a
// later one also reach ten.
void OptionsMenuWidget::OpenMediationDebugger() {
    ++click_count;
    if (click_count < kTapsToDebugPanel) return;
    // Reset before the panel is looked up, so another ten taps are needed next time, even if no
    // panel was found.
    click_count = 0;
    if (MainDebugManager* debug = GlobalServices::DebugPanel())
        debug->gameObject()->SetActive(true);
    else
        Log::Error("OptionsMenuWidget: no debug panel to open");
}

void OptionsMenuWidget::ForEachRef(RefVisitor& refs) {
    // Names each Ref member of the class; a new one has to be added here as well, or the visitor
    // doesn't see it.
    refs(my_generic_window, haptics_toggle, music_toggle, sound_toggle, quieter_effects_toggle, deltaDNAText,
         GDPRButton, text_size_button, reduce_motion_toggle, colour_safe_toggle, privacy_policy_button);
}

OptionsMenuWidget* OptionsMenuWidget::Create(Object* parent) {
    using namespace ServicesUiFactory;
    auto T = [](const char* key, const char* text) { return GlobalSystemsManager::Translate(key, text); };
    UiKitFactory::WindowSpec spec;
    spec.name = "OptionsMenu";
    spec.title = T("options_title", "Options");
    spec.body = " ";
    spec.panel_size = {940.f, kPanelHeight};
    spec.close_caption = T("options_close", "Close");
    GenericWindowWidget* window = UiKitFactory::MakeWindow(parent, spec);
    // Nothing is built without a window, so callers have to expect null.
    if (!window) return nullptr;
    Object* o = window->gameObject();
    auto* menu = o->AddComponent<OptionsMenuWidget>();
    menu->my_generic_window = window;
    Object* panel = UiKitFactory::WindowPanel(window);
    if (panel) panel->AddComponent<TextGroup>();  // every option's caption at one size
    Ref<OptionsMenuWidget> self = menu;
    // Takes any callable on the menu instead of a method pointer, since LinkClicked needs an
    // argument. The Ref is checked at each click, so a menu that is gone is not called.
    auto bind = [self](auto fn) {
        return [self, fn] {
            if (OptionsMenuWidget* m = self.get()) fn(*m);
        };
    };

    // Anchored to the panel's top left corner. Rows are 115 apart, from -260 down to -720. The
    // handler ignores the passed bool because the methods read the toggle's own state.
    auto toggle = [&](const char* name, std::string caption, glm::vec2 at, void (OptionsMenuWidget::*changed)()) {
        return MakeToggle(panel, name, std::move(caption), {0.f, 1.f}, at, [self, changed](bool) {
            if (OptionsMenuWidget* m = self.get()) (m->*changed)();
        });
    };
    // Music and sounds share the first row: short captions, each in its half of the panel.
    menu->music_toggle =
        toggle("MusicToggle", T("options_music", "Music"), {140.f, -260.f}, &OptionsMenuWidget::ToggleBackgroundMusic);
    menu->sound_toggle =
        toggle("SoundToggle", T("options_sounds", "Sounds"), {520.f, -260.f}, &OptionsMenuWidget::ToggleSoundFX);
    // The two toggles start 380 apart (140 and 520), so a caption width of 240 keeps the first
    // from running into the second.
    for (Toggle* t : {menu->music_toggle.get(), menu->sound_toggle.get()})
        if (Object* caption = t->gameObject()->Find("Caption"))
            if (auto* rt = caption->GetComponent<RectTransform>()) rt->size_delta.x = 240.f;
    menu->quieter_effects_toggle = toggle("QuieterEffectsToggle", T("options_quieter_effects", "Quieter effects"),
                                          {140.f, -375.f}, &OptionsMenuWidget::QuieterEffectsChanged);
    menu->haptics_toggle = toggle("HapticsToggle", T("options_vibration", "Vibration"), {140.f, -490.f},
                                  &OptionsMenuWidget::HapticsToggleChanged);
    menu->reduce_motion_toggle = toggle("ReduceMotionToggle", T("options_reduce_motion", "Reduce motion"),
                                        {140.f, -605.f}, &OptionsMenuWidget::ReduceMotionChanged);
    menu->colour_safe_toggle = toggle("ColourSafeToggle", T("options_colour_safe", "Colour-safe meters"),
                                      {140.f, -720.f}, &OptionsMenuWidget::ColourSafeChanged);
    // Made without a caption; ShowTextSize fills it in when SetUp runs.
    menu->text_size_button =
        MakeButton(panel, "TextSizeButton", "", {0.5f, 1.f}, {0.f, -870.f}, {640.f, 130.f},
                   bind([](OptionsMenuWidget& m) { m.TextSizeClicked(); }), UiKitFactory::kQuietButtonStyle);
    menu->GDPRButton =
        MakeButton(panel, "GDPRButton", T("options_privacy", "Privacy choices"), {0.5f, 1.f}, {0.f, kChoicesRowY},
                   {640.f, 130.f}, bind([](OptionsMenuWidget& m) { m.GDPRClicked(); }));
    // The address is asked for at the click, not when the menu is built.
    menu->privacy_policy_button = MakeButton(
        panel, "PrivacyPolicyButton", T("options_privacy_policy", "Privacy policy"), {0.5f, 1.f}, {0.f, kPolicyRowY},
        {640.f, 130.f}, bind([](OptionsMenuWidget& m) { m.LinkClicked(GlobalVariables::privacy_policy_url()); }),
        UiKitFactory::kQuietButtonStyle);
    // Anchored to the bottom edge, so both id lines move up when SetUp shortens the panel. The
    // caption is 1660 - 390 = 1270 below the top, 120 under the policy row at 1150; in the short
    // panel it is 1130 below, again 120 under the row at 1010.
    MakeText(panel, "UserIdCaption", T("options_user_id", "Player ID"), {0.5f, 0.f}, {0.f, 390.f}, {820.f, 70.f}, 40.f);
    menu->deltaDNAText = MakeText(panel, "UserId", "", {0.5f, 0.f}, {0.f, 325.f}, {860.f, 70.f}, 32.f);
    // The id is shown character for character, so a "<" in it can't be taken for markup.
    menu->deltaDNAText->rich_text = false;

    // The way in for testers: an unmarked strip under the title, ten taps.
    Object* secret = Object::Create("VersionTapArea", panel);
    secret->AddComponent<RectTransform>()->Place({0.5f, 1.f}, {0.f, -150.f}, {700.f, 110.f});
    auto* area = secret->AddComponent<Image>();
    // Fully transparent, yet the image is needed: it is the raycast target through which the strip
    // receives its taps.
    area->color = {1.f, 1.f, 1.f, 0.f};
    area->raycast_target = true;
    auto* tap = secret->AddComponent<Button>();
    tap->AddListener(bind([](OptionsMenuWidget& m) { m.OpenMediationDebugger(); }));
    return menu;
}

}  // namespace sprout
