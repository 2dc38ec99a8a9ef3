#include "app/BootScene.h"

#include <functional>
#include <string>

#include "foundation/Accessibility.h"
#include "foundation/SaveDataManager.h"
#include "foundation/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/characters/CharacterManager.h"
#include "presentation/global/GiftManager.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "services/AdjustManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/DeltaDNAManager.h"
#include "services/FirebaseManager.h"
#include "services/GDPRManager.h"
#include "services/GlobalServices.h"
#include "services/MainDebugManager.h"
#include "services/MaxABTestingManager.h"
#include "services/ads/AdOverlayWidget.h"

namespace sprout {
namespace {

// Each channel is a hex byte divided by 255: 0xf4 is 244, so the green of kCream is about 0.957.
constexpr glm::vec4 kCream{0xff / 255.f, 0xf4 / 255.f, 0xe6 / 255.f, 1.f};
constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};
// Scenes' own canvases stay below; the ads overlay may go higher still.
constexpr int kGlobalCanvasOrder = 900;
// The consent pages and the debug panel sit just under the message window they use.
constexpr int kConsentCanvasOrder = 880;
// Ten above the consent canvas, so the debug panel lies over the consent pages when both show.
constexpr int kDebugCanvasOrder = 890;

}  // namespace

void BootScene::Register(Engine& engine) { engine.RegisterScene(kName, &BootScene::Build); }

namespace {

// The global object: the manager first, so the save record is loaded before anything else can
// read it, then the services beside it.
GlobalSystemsManager* BuildGlobalObject(Object* global) {
    auto* manager = global->AddComponent<GlobalSystemsManager>();
    auto* services = global->AddComponent<GlobalServices>();
    services->analytics_manager = global->AddComponent<AnalyticsManager>();
    services->deltaDNAManager = global->AddComponent<DeltaDNAManager>();
    global->AddComponent<FirebaseManager>();
    global->AddComponent<AdjustManager>()->adjust_app_token = Settings::Current().attribution_app_token;
    services->max_ab_testing_manager = global->AddComponent<MaxABTestingManager>();
    manager->characterManager = global->AddComponent<CharacterManager>();
    manager->giftManager = global->AddComponent<GiftManager>();
    return manager;
}

// The error window above every scene, then the ads controller, the consent flow, the debug
// panel and the ads overlay, each on its own canvas of the global object.
void BuildGlobalWindows(Object* global, GlobalSystemsManager& manager) {
    Object* global_canvas = UiKitFactory::MakeCanvas("GlobalCanvas", kGlobalCanvasOrder, global);
    UiKitFactory::WindowSpec error_spec;
    error_spec.name = "ErrorWindow";
    error_spec.title = GlobalSystemsManager::Translate("something_wrong_title", "Oops!");
    error_spec.body =
        GlobalSystemsManager::Translate("something_wrong", "Sorry! Something went wrong! Please Try Again!");
    manager.global_error_message_window = UiKitFactory::MakeWindow(global_canvas, error_spec);

    global->AddComponent<AdsManager>();
    GlobalServices* services = global->GetComponent<GlobalServices>();
    services->GDPR_manager =
        GDPRManager::Create(UiKitFactory::MakeCanvas("ConsentCanvas", kConsentCanvasOrder, global));
    services->mainDebugManager =
        MainDebugManager::Create(UiKitFactory::MakeCanvas("DebugCanvas", kDebugCanvasOrder, global));
    AdOverlayWidget::Create(global);
}

// The boot screen itself, left behind at the first scene change.
Object* BuildBootScreen() {
    Object* canvas = UiKitFactory::MakeCanvas("BootCanvas", 0);
    Object* background = Object::Create("Background", canvas);
    background->AddComponent<RectTransform>()->Stretch();
    background->AddComponent<Image>()->color = kCream;
    Label* title =
        UiKitFactory::MakeLabel(canvas, "Title", GlobalSystemsManager::Translate("app_title", "Sprout"), 120.f, kPlum);
    title->bold = true;
    return canvas;
}

// One of the privacy window's two buttons, side by side at its foot.
void PrivacyButton(Object* panel, const char* name, const std::string& caption, float x, std::function<void()> action,
                   bool quiet) {
    UiKitFactory::ButtonSpec spec;
    spec.name = name;
    spec.caption = caption;
    if (quiet) spec.style = UiKitFactory::kQuietButtonStyle;
    spec.anchor = {0.5f, 0.f};
    spec.position = {x, 120.f};
    spec.size = {380.f, 140.f};
    spec.action = std::move(action);
    GenericButton* button = UiKitFactory::MakeButton(panel, spec);
    // Reading is not an answer: that button stays usable.
    if (quiet) button->re_enable_after_click = true;
}

// The privacy policy window the first start asks the player to accept.
void BuildPrivacyWindow(Object* canvas, GlobalSystemsManager& manager) {
    UiKitFactory::WindowSpec privacy_spec;
    privacy_spec.name = "PrivacyPolicyWindow";
    privacy_spec.title = GlobalSystemsManager::Translate("privacy_policy_title", "Privacy Policy");
    privacy_spec.body = GlobalSystemsManager::Translate(
        "privacy_policy_body",
        "Please read our privacy policy. By tapping Accept you agree to it and can start playing.");
    privacy_spec.with_close_button = false;
    GenericWindowWidget* privacy = UiKitFactory::MakeWindow(canvas, privacy_spec);
    manager.privacy_policy_window = privacy;
    Object* panel = UiKitFactory::WindowPanel(privacy);
    if (!panel) return;
    Ref<GlobalSystemsManager> target = &manager;
    PrivacyButton(
        panel, "ReadButton", GlobalSystemsManager::Translate("privacy_policy_read", "Read"), -210.f,
        [target] {
            if (GlobalSystemsManager* g = target.get()) g->ReadPrivacyPolicy();
        },
        true);
    PrivacyButton(
        panel, "AcceptButton", GlobalSystemsManager::Translate("privacy_policy_accept", "Accept"), 210.f,
        [target] {
            if (GlobalSystemsManager* g = target.get()) g->AcceptPrivacyPolicy();
        },
        false);
}

}  // namespace

bool BootScene::Build(Scene&) {
    Accessibility::Load();
    // Windows and the curtain cannot work without their controllers: stop the start here.
    if (!UiKitFactory::LoadController("window_animator") || !UiKitFactory::LoadController("curtain_animator")) {
        Log::Error("boot scene: the UI animations could not be read (see above)");
        return false;
    }
    Object* global = Object::Create("GlobalSystems");
    GlobalSystemsManager* manager = BuildGlobalObject(global);
    BuildGlobalWindows(global, *manager);
    Object* canvas = BuildBootScreen();
    BuildPrivacyWindow(canvas, *manager);
    manager->loading_screen_widget = UiKitFactory::MakeCurtain(canvas, "LoadingScreen");
    global->AddComponent<BootSequence>();
    return true;
}

void BootScene::StartAdsThenContinue(GlobalSystemsManager& manager) {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) {
        Log::Error("boot: no ads controller; continuing without ads");
        manager.ContinueToGamePlay();
        return;
    }
    // The ads controller continues the boot once the service is up and consent is settled.
    AdsManager::InstallConfiguredNetwork();
    // The network has to be installed before this call, since the service starts on whatever
    // network is configured by then.
    ads->StartAdService();
}

// If the manager is missing, the error is logged and nothing else moves the boot on.
void BootSequence::Start() {
    if (GlobalSystemsManager* manager = GetComponent<GlobalSystemsManager>())
        BootScene::StartAdsThenContinue(*manager);
    else
        Log::Error("boot: no GlobalSystemsManager beside the boot sequence");
}

bool BootScene::UseSaveFile(const std::string& path, std::string* error) {
    // A short-lived manager only moves the file into place; the boot's own one loads it.
    SaveDataManager* previous = SaveDataManager::saveDataManager;
    bool ok;
    {
        // The inner block ends the installer's life before the shared pointer is put back below.
        SaveDataManager installer;
        ok = installer.StartFromSaveFile(path, error);
    }
    // Restored on success and failure alike, so the pointer cannot be left on the installer, which
    // no longer exists here.
    SaveDataManager::saveDataManager = previous;
    return ok;
}

}  // namespace sprout
