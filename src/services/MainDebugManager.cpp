/*
 * Builds the debug panel and carries out its commands on the save record, the preference store,
 * the ads manager and the remote variables. Create wires two pages under one root: SubmitPassword
 * swaps the password page for the tools page, whose buttons call the other methods. While the
 * panel runs, Update rebuilds the status text from the live managers, so commands don't have to
 * refresh it. The two number editors follow one pattern: the open method fills the field from the
 * save record, and the save method parses, checks, stores, saves and reloads the home scene. The
 * managers are looked up at each use and may be absent.
 */
#include "services/MainDebugManager.h"

#include <fmt/format.h>

#include <cctype>

#include "foundation/GlobalVariables.h"
#include "foundation/SaveDataManager.h"
#include "foundation/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/RemoteVariables.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "services/AdjustManager.h"
#include "services/AdsManager.h"
#include "services/GlobalServices.h"
#include "services/MaxABTestingManager.h"
#include "services/ServicesUiFactory.h"

namespace sprout {
namespace {

// Shown to the player when the global systems object exists, otherwise written to the log, so a
// refusal leaves a trace in either case.
void Message(const std::string& title, const std::string& body) {
    if (GlobalSystemsManager* g = GlobalSystemsManager::globalSystemsManager.get())
        g->DisplayError(title, body);
    else
        Log::Errorf("debug panel: {}: {}", title, body);
}

const char* Bool(bool b) { return b ? "True" : "False"; }

void Show(const Ref<Object>& o, bool visible) {
    if (Object* p = o.get()) p->SetActive(visible);
}

}  // namespace

void MainDebugManager::OnEnable() {
    // Set without notifying: the toggle's listener is AdjustProductionModeToggled, which would
    // store the value again and show the restart warning each time the panel opens. With nothing
    // stored yet the default 1 shows the toggle as on.
    if (Toggle* t = adjust_production_mode.get())
        t->SetIsOnWithoutNotify(PreferenceStore::GetInt(GlobalVariables::adjust_production_mode_save_string, 1) == 1);
}

void MainDebugManager::Update() {
    // Rebuilt on each update, so values that arrive after a refetch appear without an event of
    // their own.
    remote_settings_values = BuildStatusText();
    if (Label* l = remote_settings_display.get()) l->SetText(remote_settings_values);
}

std::string MainDebugManager::BuildStatusText() {
    const MaxABTestingManager* v = GlobalServices::Variables();
    // Lets the text be built before the services exist: it then shows the initial values from the
    // class, such as "interstitial_timer : 30" and "MAXABTestingSetUp :False".
    static const MaxABTestingManager fallback_values;  // never set up: the defaults
    if (!v) v = &fallback_values;
    std::string s;
    // Appends to s through the reference; the label "ad_banner : " with 1 adds "ad_banner :
    // 1<br>".
    auto line = [&s](const char* label, int value) { s += fmt::format("{}{}<br>", label, value); };
    line("interstitial_timer : ", v->interstitial_timer);
    line("min_level_interstitial : ", v->min_level_interstitial);
    line("rv_inter_delay : ", v->rv_inter_delay);
    line("ad_inter : ", v->ad_inter);
    line("ad_reward_frequency : ", v->ad_reward_frequency);
    line("ad_reward : ", v->ad_reward);
    line("reward_amount : ", v->reward_amount);
    line("ad_banner : ", v->ad_banner);
    s += "ab_experiment_name : " + v->ab_experiment_name + "<br>";
    const GlobalSystemsManager* g = GlobalSystemsManager::globalSystemsManager.get();
    s += "<size=50%><color=green>system_start_time : " + (g ? g->system_start_time : std::string()) +
         "</color></size><br>";
    s += "<size=50%><color=green>variables_refreshed_time : " + v->variables_refreshed_time + "</color></size><br>";
    AdsManager* ads = AdsManager::instance.get();
    s += fmt::format("WasBannerAdCreated() :{}<br>", Bool(ads && ads->banner_was_created));
    s += fmt::format("MAXABTestingSetUp :{}<br>", Bool(v->MAXABTestingSetUp));
    // The flag in use in this run. The toggle writes only the stored preference, so after a tap
    // the two can differ until the next start.
    s += fmt::format("AdjustProductionMode :{}<br>", Bool(AdjustManager::is_in_production_mode));
    return s;
}

void MainDebugManager::SubmitPassword() {
    std::string typed = password_input ? password_input->text : std::string();
    // Upper-case letters never reach the check: "AbC" is tested as "abc", so the configured hash
    // has to come from a lower-case password. The cast to unsigned char is needed because tolower
    // is undefined for negative values, which a plain char can hold.
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Checked against the configured salted hash; the typed text is never logged.
    if (Settings::VerifyDebugPassword(typed)) {
        Show(password_panel, false);
        Show(main_panel, true);
    } else {
        Message("Incorrect Password!", "Please Try Again!");
    }
    // Cleared after success and failure alike, so the typed text doesn't stay in the field and a
    // retry starts empty.
    if (InputField* f = password_input.get()) f->SetText("");
}

// Only starts the fetch. New numbers show once MaxABTestingManager has taken them over, because
// Update reads its fields again.
void MainDebugManager::RefreshServerValues() { RemoteVariables::Current().Fetch(); }

void MainDebugManager::OpenMAXDebugger() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->OpenMediationDebugger();
}

void MainDebugManager::OpenChildsAgePanel() {
    SaveDataManager* m = SaveDataManager::saveDataManager;
    // The number edited under this caption is the save record's current level index. Without a
    // save record the field keeps its text, but the page still opens.
    if (InputField* f = child_age_input.get(); f && m) f->SetText(std::to_string(m->save_data.current_level_index));
    Show(child_age_panel, true);
}

void MainDebugManager::SaveChildsAge() {
    int age;
    // The order of the tests matters: the field is checked before it is read, and `age` has no
    // value until the parse succeeds. Text that is not a whole 32-bit number, such as "12a", ends
    // here without a message and leaves the page open.
    if (!child_age_input || !MaxABTestingManager::ParseInt32(child_age_input->text, age)) return;
    // The limit itself is accepted, so the valid range is 0 to max_level_index inclusive.
    if (age > GlobalSystemsManager::max_level_index) {
        Message("ERROR!", fmt::format("Max age allowed is {}", GlobalSystemsManager::max_level_index));
        return;
    }
    // No level has a negative index; such an age would only break the next start.
    if (age < 0) {
        Message("ERROR!", "Min age allowed is 0");
        return;
    }
    SaveDataManager* m = SaveDataManager::saveDataManager;
    if (!m) return;
    m->save_data.current_level_index = age;
    // Saved before the home scene is loaded, so the new index is already in the record when that
    // scene starts.
    m->saveGame();
    Show(child_age_panel, false);
    Engine::Current().LoadScene(GlobalVariables::home_scene);
}

void MainDebugManager::OpenMoneyPanel() {
    Show(money_panel, true);
    SaveDataManager* m = SaveDataManager::saveDataManager;
    if (InputField* f = money_input.get(); f && m) f->SetText(std::to_string(m->save_data.coin_count));
}

void MainDebugManager::SaveMoney() {
    int coins;
    // As in SaveChildsAge, unreadable text changes nothing. After that only negatives are refused:
    // 0 is stored, and the sole upper limit is what a 32-bit integer holds.
    if (!money_input || !MaxABTestingManager::ParseInt32(money_input->text, coins)) return;
    if (coins < 0) {
        Message("ERROR!", "Possitive Values Only!");
        return;
    }
    SaveDataManager* m = SaveDataManager::saveDataManager;
    if (!m) return;
    m->save_data.SetCoinCount(coins);
    m->saveGame();
    Show(money_panel, false);
    Engine::Current().LoadScene(GlobalVariables::home_scene);
}

void MainDebugManager::ForceShowBanner() {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) return;
    // A banner has to be created before it can be forced on, and this may be the first request for
    // one. Hiding skips this step.
    if (!ads->WasBannerAdCreated()) ads->InitializeBannerAds();
    ads->ForceBannerAd(true);
}

void MainDebugManager::ForceHideBanner() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ForceBannerAd(false);
}

void MainDebugManager::AdjustProductionModeToggled() {
    // A missing toggle counts as off and stores 0. OnEnable reads the same key and treats only 1
    // as on.
    bool on = adjust_production_mode && adjust_production_mode->is_on;
    PreferenceStore::SetInt(GlobalVariables::adjust_production_mode_save_string, on ? 1 : 0);
    Message("WARNING!", "Close this game and reopen it for changes to take effect!");
}

// Switches off the root and leaves the pages as they are, so after an accepted password the panel
// reopens on the tools page.
void MainDebugManager::ClosePanel() { gameObject()->SetActive(false); }

void MainDebugManager::ForEachRef(RefVisitor& refs) {
    // Lists each Ref member of the class; a new one has to be added here or the visitor passes it
    // by.
    refs(remote_settings_display, refresh_server_values_button, password_input, password_panel, main_panel,
         child_age_panel, child_age_input, money_panel, money_input, adjust_production_mode);
}

// --- the authored panel

MainDebugManager* MainDebugManager::Create(Object* parent) {
    using namespace ServicesUiFactory;
    Object* root = Object::Create("DebugPanel", parent);
    // Inactive before the component is added, because OnEnable and Update read references that are
    // filled in only further down.
    root->SetActive(false);
    root->AddComponent<RectTransform>()->Stretch();
    auto* backdrop = root->AddComponent<Image>();
    backdrop->color = kPlum;
    backdrop->color.a = 0.6f;
    backdrop->raycast_target = true;  // nothing behind the panel is tapped
    auto* debug = root->AddComponent<MainDebugManager>();
    Ref<MainDebugManager> self = debug;
    // Turns a method into a click handler. It holds a Ref and checks it at each call, so a click
    // does nothing once the component can no longer be reached.
    auto bind = [self](void (MainDebugManager::*fn)()) {
        return [self, fn] {
            if (MainDebugManager* d = self.get()) (d->*fn)();
        };
    };
    // Anchors are fractions of the parent with y = 1 at the top, and positions are offsets from
    // them: the title at {0, -90} sits 90 units below the top edge.
    const glm::vec2 centre{0.5f, 0.5f}, top{0.5f, 1.f}, bottom{0.5f, 0.f};

    MakeButton(root, "CloseButton", "Close", {1.f, 1.f}, {-150.f, -90.f}, {240.f, 110.f},
               bind(&MainDebugManager::ClosePanel), UiKitFactory::kQuietButtonStyle);

    // The password page.
    Object* password = MakePanel(root, "PasswordPanel", centre, {0.f, 0.f}, {900.f, 700.f}, kPanel);
    debug->password_panel = password;
    MakeText(password, "Title", "Debug", top, {0.f, -90.f}, {800.f, 120.f}, 64.f)->bold = true;
    debug->password_input = MakeInput(password, "PasswordInput", "Password", centre, {0.f, 20.f}, {700.f, 130.f});
    debug->password_input->password = true;  // dots on screen, never the typed letters
    // The submitted text is dropped because SubmitPassword reads the field itself; the keyboard
    // and the button thus take the same path.
    debug->password_input->on_submit.AddListener(
        [submit = bind(&MainDebugManager::SubmitPassword)](const std::string&) { submit(); });
    MakeButton(password, "SubmitButton", "Submit", bottom, {0.f, 130.f}, {500.f, 140.f},
               bind(&MainDebugManager::SubmitPassword));

    // The tools.
    Object* main = MakePanel(root, "MainPanel", centre, {0.f, 0.f}, {1000.f, 1640.f}, kPanel);
    debug->main_panel = main;
    // Stays hidden until SubmitPassword accepts a password.
    main->SetActive(false);
    Label* status = MakeText(main, "Status", "", top, {0.f, -330.f}, {920.f, 600.f}, 40.f);
    status->alignment = {HorizontalAlign::Left, VerticalAlign::Top};
    debug->remote_settings_display = status;
    const glm::vec2 wide{440.f, 120.f};
    // The buttons form two columns at x = -230 and 230. At 440 wide, the left one ends at -10 and
    // the right one starts at 10, a gap of 20. Rows are 150 apart: 60, -90, -240.
    debug->refresh_server_values_button = MakeButton(main, "RefreshButton", "Refresh values", centre, {-230.f, 60.f},
                                                     wide, bind(&MainDebugManager::RefreshServerValues));
    MakeButton(main, "DebuggerButton", "Ad debugger", centre, {230.f, 60.f}, wide,
               bind(&MainDebugManager::OpenMAXDebugger));
    MakeButton(main, "AgeButton", "Child's age", centre, {-230.f, -90.f}, wide,
               bind(&MainDebugManager::OpenChildsAgePanel));
    MakeButton(main, "MoneyButton", "Coins", centre, {230.f, -90.f}, wide, bind(&MainDebugManager::OpenMoneyPanel));
    MakeButton(main, "ShowBannerButton", "Show banner", centre, {-230.f, -240.f}, wide,
               bind(&MainDebugManager::ForceShowBanner));
    MakeButton(main, "HideBannerButton", "Hide banner", centre, {230.f, -240.f}, wide,
               bind(&MainDebugManager::ForceHideBanner));
    debug->adjust_production_mode =
        MakeToggle(main, "AdjustProductionMode", "Attribution: production", {0.f, 0.5f}, {120.f, -400.f}, [self](bool) {
            if (MainDebugManager* d = self.get()) d->AdjustProductionModeToggled();
        });

    // Builds one number page and stores its input in `field`, passed by reference so that the
    // matching member is filled. Capturing locals by reference is fine here because the lambda
    // runs only inside Create; the click handler from bind keeps its own copies.
    auto editor = [&](const char* name, const char* title, Ref<InputField>& field, void (MainDebugManager::*save)()) {
        Object* p = MakePanel(main, name, bottom, {0.f, 200.f}, {900.f, 330.f}, kCream);
        MakeText(p, "Title", title, top, {0.f, -50.f}, {800.f, 80.f}, 48.f);
        field = MakeInput(p, "Input", "", {0.5f, 0.5f}, {-160.f, -40.f}, {480.f, 120.f});
        MakeButton(p, "SaveButton", "Save", {0.5f, 0.5f}, {250.f, -40.f}, {260.f, 120.f}, bind(save));
        p->SetActive(false);
        return p;
    };
    debug->child_age_panel =
        editor("ChildAgePanel", "Child's age", debug->child_age_input, &MainDebugManager::SaveChildsAge);
    debug->money_panel = editor("MoneyPanel", "Coins", debug->money_input, &MainDebugManager::SaveMoney);
    return debug;
}

}  // namespace sprout
