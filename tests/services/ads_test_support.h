/*
 * The order of calls matters: a network is installed, then the globals are built, then the ad
 * service is started. Boot does all three, while tests that need a special fill or want to look at
 * the state before the start call the steps themselves. After that, RunUntil moves the engine on
 * until a condition holds, and Events and Param read back what analytics recorded. TearDown undoes
 * the static state that would outlive a test.
 */
#pragma once
// A boot-like global object for the ads, consent, options and debug-panel tests: the global
// manager with the services it references, a simulated ad network answering at once, and
// stand-in level and home scenes that count how often the boot routed into them.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/SaveDataManager.h"
#include "foundation/Settings.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/Canvas.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/DeltaDNAManager.h"
#include "services/GDPRManager.h"
#include "services/GlobalServices.h"
#include "services/MainDebugManager.h"
#include "services/MaxABTestingManager.h"
#include "services/ServiceTestSupport.h"

namespace sprout::testing {

class AdsTest : public OutsideServicesTest {
  protected:
    // Static, so that scene callbacks and predicates without captures can reach the counters. They
    // survive a test for the same reason, and SetUp sets them back to zero.
    static inline int level_loads = 0;
    static inline int home_loads = 0;

    void SetUp() override {
        OutsideServicesTest::SetUp();
        ASSERT_TRUE(Settings::LoadFrom(Settings::DefaultPath()));
        level_loads = home_loads = 0;
        engine.RegisterScene("plain", [](Scene&) { return true; });
        // The comma operator counts the load and then yields true as the callback's result.
        engine.RegisterScene("level_{N}", [](Scene&) { return ++level_loads, true; });
        engine.RegisterScene("baby_room", [](Scene&) { return ++home_loads, true; });
        // A neutral scene to start from, which leaves both counters at zero until the boot routes
        // somewhere.
        engine.LoadScene("plain");
        engine.RunFrames(1);
    }
    void TearDown() override {
        // Objects go first, while the network is still the current one; only then is it taken
        // away.
        engine.Clear();
        AdMediation::SetCurrent(nullptr);
        // A test may end with an ad still on screen, and the static time scale would then slow the
        // tests after it.
        Time::timeScale = 1.f;
        OutsideServicesTest::TearDown();
    }

    // A network that initialises and loads in the next frames.
    SimulatedAdNetwork& InstallNetwork(ConsentDialogState consent = ConsentDialogState::DoesNotApply,
                                       double fill = 1.0) {
        SimulatedAdNetwork::Config c;
        c.init_delay = 0;
        c.load_delay = 0;
        c.interstitial_fill = fill;
        c.rewarded_fill = fill;
        c.consent_dialog_state = consent;
        c.consent_path = (dir_ / "ad_consent.json").string();
        // A fixed seed keeps the network's random draws the same from run to run.
        c.seed = 7;
        // The fixture keeps its own reference, so tests can force outcomes and change the fill
        // after the service has started.
        network_ = std::make_shared<SimulatedAdNetwork>(c);
        AdMediation::SetCurrent(network_);
        return *network_;
    }

    // The boot scene's global object, without its boot screen.
    void BuildGlobals(bool force_gdpr = false) {
        Object* global = Object::Create("GlobalSystems");
        gsm = global->AddComponent<GlobalSystemsManager>();
        services = global->AddComponent<GlobalServices>();
        services->analytics_manager = global->AddComponent<AnalyticsManager>();
        services->deltaDNAManager = dna = global->AddComponent<DeltaDNAManager>();
        services->max_ab_testing_manager = variables = global->AddComponent<MaxABTestingManager>();
        ads = global->AddComponent<AdsManager>();
        // Set before the first frame below and before StartAdService, so the flag is in place when
        // the service starts.
        ads->FORCE_GDPR = force_gdpr;
        Object* canvas = UiKitFactory::MakeCanvas("GlobalCanvas", 900, global);
        UiKitFactory::WindowSpec spec;
        spec.name = "ErrorWindow";
        gsm->global_error_message_window = error_window = UiKitFactory::MakeWindow(canvas, spec);
        services->GDPR_manager = gdpr = GDPRManager::Create(canvas);
        services->mainDebugManager = debug = MainDebugManager::Create(canvas);
        // Gives the new components a frame before a test touches them.
        engine.RunFrames(1);
    }

    // Globals, then the ad service started as the boot does.
    void Boot(ConsentDialogState consent = ConsentDialogState::DoesNotApply, bool force_gdpr = false) {
        InstallNetwork(consent);
        BuildGlobals(force_gdpr);
        ads->StartAdService();
    }

    // Runs frames until `done` holds (at most `seconds` of frames); whether it did.
    template <typename Pred>
    bool RunUntil(Pred done, double seconds = 5.0) {
        // Counts 60 frames to the second, so the default of 5 s is at most 300 frames. The
        // condition is tested before each frame, so one that already holds costs none, and once
        // more at the end, which catches the last frame. It is called repeatedly and should have
        // no side effects.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) engine.RunFrames(1);
        return done();
    }

    bool BootedAndLoaded() {
        return RunUntil([&] { return ads->system_init && ads->IsInterstitialReady() && ads->IsRewardedAdReady(); });
    }

    // A reference to the live record in memory, so a test can change it in place.
    SaveData& Record() { return SaveDataManager::saveDataManager->save_data; }

    std::string ErrorTitle() {
        // Empty means that no error window is showing; ErrorBody makes no such distinction and
        // returns the text even of a hidden window.
        if (!error_window->gameObject()->activeSelf()) return "";
        return error_window->title_text->text;
    }
    std::string ErrorBody() { return error_window->body_text->text; }

    // Product-analytics and app events recorded since the last call, by name.
    std::vector<AnalyticsEvent> Events(const std::string& name) {
        // The outbox hands out each event once, so new ones are gathered in recorded_. Without
        // that, asking for one name would lose the events of all others.
        for (auto& e : AnalyticsOutbox::Current().EventsSinceLastCall()) recorded_.push_back(e);
        std::vector<AnalyticsEvent> out;
        for (auto& e : recorded_)
            if (e.name == name) out.push_back(e);
        return out;
    }
    void ForgetEvents() {
        // The result is dropped on purpose: this drains the outbox, so events from before the call
        // cannot turn up in a later Events.
        AnalyticsOutbox::Current().EventsSinceLastCall();
        recorded_.clear();
    }
    static std::optional<AnalyticsParam::Value> Param(const AnalyticsEvent& e, const std::string& name) {
        for (auto& p : e.params)
            if (p.name == name) return p.value;
        // An absent parameter gives nullopt, which is distinct from one recorded with an empty or
        // zero value.
        return std::nullopt;
    }

    std::shared_ptr<SimulatedAdNetwork> network_;
    // These pointers are null until BuildGlobals has run, so helpers that use them, such as
    // BootedAndLoaded and ErrorTitle, must not be called earlier.
    GlobalSystemsManager* gsm = nullptr;
    GlobalServices* services = nullptr;
    DeltaDNAManager* dna = nullptr;
    MaxABTestingManager* variables = nullptr;
    AdsManager* ads = nullptr;
    GDPRManager* gdpr = nullptr;
    MainDebugManager* debug = nullptr;
    GenericWindowWidget* error_window = nullptr;
    std::vector<AnalyticsEvent> recorded_;
};

}  // namespace sprout::testing
