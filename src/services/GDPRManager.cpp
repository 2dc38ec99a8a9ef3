/*
 * Builds the consent dialogue and carries the player's two answers from the switches to the save
 * record and the ad service. Create makes the hidden page tree; SetUp shows it and stores the
 * callback, and the reopen button later leads back through OpenToControlScreen. PageSelected moves
 * between pages, while the accept handlers update the record, save it and end in ProcessFinished,
 * which reads the result back from the record. The record is thus the shared state: it has to be
 * written before ProcessFinished runs, and the switches are refilled from it whenever the controls
 * page opens.
 */
#include "services/GDPRManager.h"

#include "foundation/SaveDataManager.h"
#include "platform/engine/Log.h"
#include "platform/services/AdMediation.h"
#include "platform/services/LocalizationTable.h"
#include "platform/ui/RectTransform.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "services/ServicesUiFactory.h"

namespace sprout {
namespace {

constexpr int kReopenCanvasOrder = -10;  // under every scene's canvas

// Points into the live save manager, or is null when there is none. Callers then skip reading and
// writing the answers, and ProcessFinished counts the missing record as no consent.
SaveData* Record() {
    SaveDataManager* m = SaveDataManager::saveDataManager;
    return m ? &m->save_data : nullptr;
}

void Save() {
    if (SaveDataManager* m = SaveDataManager::saveDataManager) m->saveGame();
}

std::string T(const char* key, const char* text) { return GlobalSystemsManager::Translate(key, text); }

}  // namespace

void GDPRManager::SetUp(ActivationCallback callback, int starting_screen) {
    response_callback = std::move(callback);
    SetReopenVisible(false);
    FillSwitchesFromSave();
    // Create leaves this object inactive. It has to stay active after the pages close as well,
    // because the reopen button hangs beneath it.
    gameObject()->SetActive(true);

    // Page 0's body comes in two parts from the table; without both the authored body stays.
    test1 = LocalizationTable::Get("gdpr.dlg1.text.1").value_or("");
    test2 = LocalizationTable::Get("gdpr.dlg1.text.2").value_or("");
    // The marker text counts as a missing part, so it does not end up in the body shown to the
    // player.
    if (!test1.empty() && !test2.empty() && test1 != "<err-localization>" && test2 != "<err-localization>")
        if (Label* body = first_screen_body_text.get()) body->SetText(test1 + test2);

    PageSelected(starting_screen);
}

// Leaves response_callback as SetUp stored it, so finishing a reopened flow reports the new result
// to the same receiver.
void GDPRManager::OpenToControlScreen() {
    SetReopenVisible(false);
    FillSwitchesFromSave();
    PageSelected(kControlsPage);
}

void GDPRManager::PageSelected(int page) {
    // Runs before the index check, so a bad index still closes the open page and leaves none in
    // its place.
    CloseActivePage();
    if (page < 0 || page >= static_cast<int>(pages.size()) || !pages[page]) {
        Log::Errorf("GDPRManager: there is no consent page {}", page);
        return;
    }
    active_window = pages[page];
    active_window->Setup("", "", nullptr);
    // The toggle handlers write to the record at once, so choices made before a visit to the
    // partners or confirm page come back unchanged here.
    if (page == kControlsPage) FillSwitchesFromSave();
}

void GDPRManager::AnalyticsToggled() {
    // Changes the record in memory only; saveGame is called when the player accepts or declines,
    // not on each tap.
    if (SaveData* r = Record(); r && analytics_toggle) r->_MAX_ANALYTICS_CONSENT = analytics_toggle->is_on;
}

void GDPRManager::AdvertisingToggled() {
    if (SaveData* r = Record(); r && advertising_toggle) r->_MAX_ADVERTISING_CONSENT = advertising_toggle->is_on;
}

void GDPRManager::GDPRAcceptedCompletelyClicked() {
    CloseActivePage();
    if (SaveData* r = Record()) {
        // Writes the record directly and leaves the switches as they were, since ProcessFinished
        // reads only the record. The switches catch up the next time they are filled from the
        // save.
        r->_MAX_ADVERTISING_CONSENT = true;
        r->_MAX_ANALYTICS_CONSENT = true;
    }
    Save();
    ProcessFinished();
}

void GDPRManager::AcceptControlsClicked() {
    CloseActivePage();
    // A missing switch counts as off. With advertising on and analytics off this is false, so the
    // confirm page opens instead of the flow finishing.
    bool both_on = advertising_toggle && analytics_toggle && advertising_toggle->is_on && analytics_toggle->is_on;
    if (both_on)
        MoveForward();
    else
        PageSelected(kConfirmPage);
}

// Reached straight from the controls page when both switches are on, or from the confirm page when
// the player keeps a choice switched off. The copy must come before Save and ProcessFinished, as
// both work from the record.
void GDPRManager::MoveForward() {
    CloseActivePage();
    CopySwitchesToSave(false);
    Save();
    ProcessFinished();
}

void GDPRManager::ProcessFinished() {
    SaveData* r = Record();
    // Both answers must be true: advertising on with analytics off gives false, so the ad service
    // is told there is no consent and the reopen button appears.
    temp_result = r && r->_MAX_ADVERTISING_CONSENT && r->_MAX_ANALYTICS_CONSENT;
    AdMediation::Current().SetHasUserConsent(temp_result);
    SetReopenVisible(!temp_result);
    // The callback stays stored; the ads controller sets itself up only once however often
    // the flow is finished.
    if (response_callback) {
        // The call runs on a copy, so the callable stays alive even if it leads back into SetUp,
        // which replaces the stored one.
        ActivationCallback cb = response_callback;
        cb(temp_result);
    }
}

// Saves the switches first and then decides. Unless both are on it hands over to
// GDPRDeclinedClicked, which copies and saves them once more. Neither of the two runs
// response_callback.
void GDPRManager::GDPRAcceptedClicked() {
    CloseActivePage();
    CopySwitchesToSave(true);
    Save();
    bool both_on = advertising_toggle && analytics_toggle && advertising_toggle->is_on && analytics_toggle->is_on;
    if (!both_on) {
        GDPRDeclinedClicked();
        return;
    }
    AdMediation::Current().SetHasUserConsent(true);
    SetReopenVisible(false);
}

// Tells the ad service there is no consent but does not clear the answers: with advertising on and
// analytics off, the record keeps exactly that pair.
void GDPRManager::GDPRDeclinedClicked() {
    SetReopenVisible(true);
    CloseActivePage();
    AdMediation::Current().SetHasUserConsent(false);
    CopySwitchesToSave(false);
    Save();
}

void GDPRManager::ListPartnersAnalyticsClicked() {
    // The two lists occupy the same place on the page, so showing one has to hide the other.
    if (Object* o = ListPartnersAnalyticsSection.get()) o->SetActive(true);
    if (Object* o = ListPartnersAdvertisingSection.get()) o->SetActive(false);
}

void GDPRManager::ListPartnersAdvertisingClicked() {
    if (Object* o = ListPartnersAdvertisingSection.get()) o->SetActive(true);
    if (Object* o = ListPartnersAnalyticsSection.get()) o->SetActive(false);
}

void GDPRManager::CloseActivePage() {
    GenericWindowWidget* w = active_window.get();
    // active_window is not cleared on closing, so this check is what keeps a page that is already
    // hidden from being closed again.
    if (w && w->gameObject()->activeInHierarchy()) w->CloseWindow();
}

void GDPRManager::FillSwitchesFromSave() {
    SaveData* r = Record();
    if (!r) return;
    // Set without notifying, so that filling the switches does not run the toggle handlers and
    // write back to the record.
    if (Toggle* t = advertising_toggle.get()) t->SetIsOnWithoutNotify(r->_MAX_ADVERTISING_CONSENT);
    if (Toggle* t = analytics_toggle.get()) t->SetIsOnWithoutNotify(r->_MAX_ANALYTICS_CONSENT);
}

// The flag only decides which field is written first; the resulting record is the same either way.
// A missing switch leaves its field as it was.
void GDPRManager::CopySwitchesToSave(bool analytics_first) {
    SaveData* r = Record();
    if (!r) return;
    auto analytics = [&] {
        if (analytics_toggle) r->_MAX_ANALYTICS_CONSENT = analytics_toggle->is_on;
    };
    auto advertising = [&] {
        if (advertising_toggle) r->_MAX_ADVERTISING_CONSENT = advertising_toggle->is_on;
    };
    if (analytics_first)
        analytics(), advertising();
    else
        advertising(), analytics();
}

void GDPRManager::SetReopenVisible(bool visible) {
    if (Object* o = tap_to_open_gdpr_manager_button.get()) o->SetActive(visible);
}

void GDPRManager::ForEachRef(RefVisitor& refs) {
    // Every Ref member of the class is listed; a new one has to be added for the visitor to reach
    // it.
    refs(pages, active_window, tap_to_open_gdpr_manager_button, advertising_toggle, analytics_toggle,
         ListPartnersAnalyticsSection, ListPartnersAdvertisingSection, first_screen_body_text);
}

// --- the authored pages

namespace {

using namespace ServicesUiFactory;
// Anchors to the middle of the bottom edge, so the y offsets of the buttons count upwards from
// there.
constexpr glm::vec2 kBottom{0.5f, 0.f};

// What the pages' builders share: the flow's object, its manager and its actions.
struct ConsentPages {
    Object* root;
    GDPRManager* gdpr;

    // A tap that calls `fn` on the manager while it lives.
    std::function<void()> Call(void (GDPRManager::*fn)()) const {
        // The tap holds its own Ref rather than this struct, which is a local of Create and gone
        // long before a button is pressed.
        Ref<GDPRManager> self = gdpr;
        return [self, fn] {
            if (GDPRManager* g = self.get()) (g->*fn)();
        };
    }
    std::function<void()> ToPage(int page) const {
        Ref<GDPRManager> self = gdpr;
        return [self, page] {
            if (GDPRManager* g = self.get()) g->PageSelected(page);
        };
    }
    // The next page, in order; its body stays clear of the two buttons at the bottom.
    GenericWindowWidget* MakePage(const char* name, std::string title, std::string body, glm::vec2 size) const {
        UiKitFactory::WindowSpec spec;
        spec.name = name;
        spec.title = std::move(title);
        spec.body = std::move(body);
        spec.panel_size = size;
        spec.with_close_button = false;
        GenericWindowWidget* w = UiKitFactory::MakeWindow(root, spec);
        // Added even when the window could not be made, so later pages keep the indexes the page
        // constants expect. PageSelected checks for the empty entry.
        gdpr->pages.push_back(w);
        if (w && w->body_text) w->body_text->GetComponent<RectTransform>()->SetOffsets(60.f, 420.f, 60.f, 200.f);
        return w;
    }
};

// 0: the first page at start-up.
void BuildFirstPage(const ConsentPages& c) {
    GenericWindowWidget* first = c.MakePage(
        "Page0", T("gdpr_title", "Your privacy"),
        T("gdpr_first_body",
          "We and our partners use your data to show you ads that fit your interests and to understand how the "
          "game is played. You can accept this, or choose what you allow."),
        {940.f, 1100.f});
    if (!first) return;
    // Remembered so that SetUp can replace the authored text with the two parts from the table.
    c.gdpr->first_screen_body_text = first->body_text;
    Object* panel = UiKitFactory::WindowPanel(first);
    MakeButton(panel, "AcceptAllButton", T("gdpr_accept_all", "Accept all"), kBottom, {0.f, 300.f}, {700.f, 140.f},
               c.Call(&GDPRManager::GDPRAcceptedCompletelyClicked));
    MakeButton(panel, "ManageButton", T("gdpr_manage", "Choose options"), kBottom, {0.f, 130.f}, {700.f, 130.f},
               c.ToPage(GDPRManager::kControlsPage), UiKitFactory::kQuietButtonStyle);
}

// 1: the partner lists.
void BuildPartnersPage(const ConsentPages& c) {
    GenericWindowWidget* partners = c.MakePage("Page1", T("gdpr_partners_title", "Our partners"), " ", {940.f, 1200.f});
    if (!partners) return;
    Object* panel = UiKitFactory::WindowPanel(partners);
    // The two tabs sit 220 either side of the centre and are 400 wide, which leaves a gap of 40
    // between them.
    MakeButton(panel, "AnalyticsPartnersButton", T("gdpr_analytics_partners", "Analytics"), {0.5f, 1.f},
               {-220.f, -230.f}, {400.f, 120.f}, c.Call(&GDPRManager::ListPartnersAnalyticsClicked),
               UiKitFactory::kQuietButtonStyle);
    MakeButton(panel, "AdvertisingPartnersButton", T("gdpr_advertising_partners", "Advertising"), {0.5f, 1.f},
               {220.f, -230.f}, {400.f, 120.f}, c.Call(&GDPRManager::ListPartnersAdvertisingClicked),
               UiKitFactory::kQuietButtonStyle);
    Label* analytics = MakeText(panel, "AnalyticsPartners",
                                T("gdpr_analytics_partner_list",
                                  "Product analytics service<br>General analytics service<br>Attribution service"),
                                {0.5f, 0.5f}, {0.f, 0.f}, {820.f, 560.f}, 44.f);
    Label* advertising = MakeText(
        panel, "AdvertisingPartners",
        T("gdpr_advertising_partner_list", "Ad mediation service<br>Its advertising networks<br>App events service"),
        {0.5f, 0.5f}, {0.f, 0.f}, {820.f, 560.f}, 44.f);
    // These are the objects that the two tab handlers switch between; the analytics list starts
    // out visible and the advertising list hidden.
    c.gdpr->ListPartnersAnalyticsSection = analytics->gameObject();
    c.gdpr->ListPartnersAdvertisingSection = advertising->gameObject();
    advertising->gameObject()->SetActive(false);
    MakeButton(panel, "BackButton", T("gdpr_back", "Back"), kBottom, {0.f, 120.f}, {500.f, 130.f},
               c.ToPage(GDPRManager::kControlsPage));
}

// 2: the controls.
void BuildControlsPage(const ConsentPages& c) {
    GenericWindowWidget* controls = c.MakePage(
        "Page2", T("gdpr_controls_title", "Your choices"),
        T("gdpr_controls_body", "Choose what you allow. You can change this later in the options."), {940.f, 1300.f});
    if (!controls) return;
    // Replaces the offsets from MakePage, because the switches need room as well as the buttons.
    // The upper switch is 150 above the middle of a 1300 high panel, so 800 from the bottom, and
    // the text stops at 860.
    if (Label* body = controls->body_text.get())
        body->GetComponent<RectTransform>()->SetOffsets(60.f, 860.f, 60.f, 200.f);
    Object* panel = UiKitFactory::WindowPanel(controls);
    // Call does not fit here, as a toggle callback takes a bool. The handlers ignore that value
    // and read is_on from the stored switch.
    Ref<GDPRManager> self = c.gdpr;
    c.gdpr->advertising_toggle = MakeToggle(panel, "AdvertisingToggle", T("gdpr_advertising", "Personalised ads"),
                                            {0.f, 0.5f}, {120.f, 150.f}, [self](bool) {
                                                if (GDPRManager* g = self.get()) g->AdvertisingToggled();
                                            });
    c.gdpr->analytics_toggle =
        MakeToggle(panel, "AnalyticsToggle", T("gdpr_analytics", "Analytics"), {0.f, 0.5f}, {120.f, 0.f}, [self](bool) {
            if (GDPRManager* g = self.get()) g->AnalyticsToggled();
        });
    MakeButton(panel, "PartnersButton", T("gdpr_partners", "See partners"), kBottom, {0.f, 300.f}, {600.f, 120.f},
               c.ToPage(GDPRManager::kPartnersPage), UiKitFactory::kQuietButtonStyle);
    MakeButton(panel, "AcceptButton", T("gdpr_accept", "Accept"), kBottom, {0.f, 130.f}, {600.f, 140.f},
               c.Call(&GDPRManager::AcceptControlsClicked));
}

// 3: accepting the controls with a switch off.
void BuildConfirmPage(const ConsentPages& c) {
    GenericWindowWidget* confirm =
        c.MakePage("Page3", T("gdpr_confirm_title", "Are you sure?"),
                   T("gdpr_confirm_body",
                     "With a choice switched off the ads you see will be less relevant to you. You can change this "
                     "at any time."),
                   {940.f, 1000.f});
    if (!confirm) return;
    Object* panel = UiKitFactory::WindowPanel(confirm);
    // Goes to MoveForward rather than AcceptControlsClicked, which would find a switch off and
    // open this page again.
    MakeButton(panel, "KeepButton", T("gdpr_keep", "Keep my choices"), kBottom, {0.f, 300.f}, {700.f, 140.f},
               c.Call(&GDPRManager::MoveForward));
    MakeButton(panel, "BackButton", T("gdpr_back", "Back"), kBottom, {0.f, 130.f}, {700.f, 130.f},
               c.ToPage(GDPRManager::kControlsPage), UiKitFactory::kQuietButtonStyle);
}

// The reopen control, small at the left edge above the middle: that band is the room view at
// home and the stage in a level, clear of the top bars, the coin counters, the question
// panel, the shops, the windows' texts and the banner.
// On a canvas of its own under every scene's, so an open window's backdrop covers it as it
// covers the rest of the screen, and no window's edge lies under it.
void BuildReopenButton(const ConsentPages& c) {
    Object* reopen_canvas = UiKitFactory::MakeCanvas("ReopenCanvas", kReopenCanvasOrder, c.root);
    UiKitFactory::RectOf(reopen_canvas)->Stretch();
    GenericButton* reopen =
        MakeButton(reopen_canvas, "ReopenButton", T("gdpr_reopen", "Privacy"), {0.f, 0.5f}, {104.f, 355.f},
                   {200.f, 84.f}, c.Call(&GDPRManager::OpenToControlScreen), UiKitFactory::kQuietButtonStyle);
    if (Label* caption = reopen->button_text.get()) caption->font_size = 30.f;
    c.gdpr->tap_to_open_gdpr_manager_button = reopen->gameObject();
    // Starts hidden; ProcessFinished shows it once the flow ends without both consents.
    reopen->gameObject()->SetActive(false);
}

}  // namespace

GDPRManager* GDPRManager::Create(Object* parent) {
    Object* root = Object::Create("ConsentFlow", parent);
    root->SetActive(false);  // hidden until the flow is opened
    root->AddComponent<RectTransform>()->Stretch();
    const ConsentPages pages{root, root->AddComponent<GDPRManager>()};
    // The build order sets the page indexes, since each builder appends one page: first 0,
    // partners 1, controls 2, confirm 3. Reordering these calls would send the buttons to the
    // wrong pages.
    BuildFirstPage(pages);
    BuildPartnersPage(pages);
    BuildControlsPage(pages);
    BuildConfirmPage(pages);
    BuildReopenButton(pages);
    return pages.gdpr;
}

}  // namespace sprout
