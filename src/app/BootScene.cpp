#include "app/BootScene.h"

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

constexpr glm::vec4 kCream{0xff / 255.f, 0xf4 / 255.f, 0xe6 / 255.f, 1.f};
constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};
// Scenes' own canvases stay below; the ads overlay may go higher still.
constexpr int kGlobalCanvasOrder = 900;
// The consent pages and the debug panel sit just under the message window they use.
constexpr int kConsentCanvasOrder = 880;
constexpr int kDebugCanvasOrder = 890;

}  // namespace

void BootScene::Register(Engine& engine) { engine.RegisterScene(kName, &BootScene::Build); }

bool BootScene::Build(Scene&) {
    Accessibility::Load();
    // Windows and the curtain cannot work without their controllers: stop the start here.
    if (!UiKitFactory::LoadController("window_animator") || !UiKitFactory::LoadController("curtain_animator")) {
        Log::Error("boot scene: the UI animations could not be read (see above)");
        return false;
    }

    // The global object: the manager first, so the save record is loaded before anything else
    // can read it.
    Object* global = Object::Create("GlobalSystems");
    auto* manager = global->AddComponent<GlobalSystemsManager>();
    auto* services = global->AddComponent<GlobalServices>();
    services->analytics_manager = global->AddComponent<AnalyticsManager>();
    services->deltaDNAManager = global->AddComponent<DeltaDNAManager>();
    global->AddComponent<FirebaseManager>();
    global->AddComponent<AdjustManager>()->adjust_app_token = Settings::Current().attribution_app_token;
    services->max_ab_testing_manager = global->AddComponent<MaxABTestingManager>();
    manager->characterManager = global->AddComponent<CharacterManager>();
    manager->giftManager = global->AddComponent<GiftManager>();

    Object* global_canvas = UiKitFactory::MakeCanvas("GlobalCanvas", kGlobalCanvasOrder, global);
    UiKitFactory::WindowSpec error_spec;
    error_spec.name = "ErrorWindow";
    error_spec.title = GlobalSystemsManager::Translate("something_wrong_title", "Oops!");
    error_spec.body =
        GlobalSystemsManager::Translate("something_wrong", "Sorry! Something went wrong! Please Try Again!");
    manager->global_error_message_window = UiKitFactory::MakeWindow(global_canvas, error_spec);

    global->AddComponent<AdsManager>();
    services->GDPR_manager =
        GDPRManager::Create(UiKitFactory::MakeCanvas("ConsentCanvas", kConsentCanvasOrder, global));
    services->mainDebugManager =
        MainDebugManager::Create(UiKitFactory::MakeCanvas("DebugCanvas", kDebugCanvasOrder, global));
    AdOverlayWidget::Create(global);

    // The boot screen itself, left behind at the first scene change.
    Object* canvas = UiKitFactory::MakeCanvas("BootCanvas", 0);
    Object* background = Object::Create("Background", canvas);
    background->AddComponent<RectTransform>()->Stretch();
    background->AddComponent<Image>()->color = kCream;
    Label* title =
        UiKitFactory::MakeLabel(canvas, "Title", GlobalSystemsManager::Translate("app_title", "Sprout"), 120.f, kPlum);
    title->bold = true;

    UiKitFactory::WindowSpec privacy_spec;
    privacy_spec.name = "PrivacyPolicyWindow";
    privacy_spec.title = GlobalSystemsManager::Translate("privacy_policy_title", "Privacy Policy");
    privacy_spec.body = GlobalSystemsManager::Translate(
        "privacy_policy_body",
        "Please read our privacy policy. By tapping Accept you agree to it and can start playing.");
    privacy_spec.with_close_button = false;
    GenericWindowWidget* privacy = UiKitFactory::MakeWindow(canvas, privacy_spec);
    manager->privacy_policy_window = privacy;
    if (Object* panel = UiKitFactory::WindowPanel(privacy)) {
        Ref<GlobalSystemsManager> target = manager;
        UiKitFactory::ButtonSpec read;
        read.name = "ReadButton";
        read.caption = GlobalSystemsManager::Translate("privacy_policy_read", "Read");
        read.style = UiKitFactory::kQuietButtonStyle;
        read.anchor = {0.5f, 0.f};
        read.position = {-210.f, 120.f};
        read.size = {380.f, 140.f};
        read.action = [target] {
            if (GlobalSystemsManager* g = target.get()) g->ReadPrivacyPolicy();
        };
        // Reading is not an answer: the button stays usable.
        UiKitFactory::MakeButton(panel, read)->re_enable_after_click = true;
        UiKitFactory::ButtonSpec accept;
        accept.name = "AcceptButton";
        accept.caption = GlobalSystemsManager::Translate("privacy_policy_accept", "Accept");
        accept.anchor = {0.5f, 0.f};
        accept.position = {210.f, 120.f};
        accept.size = {380.f, 140.f};
        accept.action = [target] {
            if (GlobalSystemsManager* g = target.get()) g->AcceptPrivacyPolicy();
        };
        UiKitFactory::MakeButton(panel, accept);
    }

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
    ads->StartAdService();
}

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
        SaveDataManager installer;
        ok = installer.StartFromSaveFile(path, error);
    }
    SaveDataManager::saveDataManager = previous;
    return ok;
}

}  // namespace sprout
