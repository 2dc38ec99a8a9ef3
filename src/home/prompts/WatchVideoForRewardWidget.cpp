/*
 * Offers coins for a video, from building the prompt to paying out. Create makes it hidden and
 * wires its buttons, and SetUp fills it, stores the opener's callback and shows it. The claim
 * button requests an ad whose answers arrive in VideoWatchedResponse: Completed pays and saves,
 * Closed tells the opener and shuts the window. Dismissing goes through CloseSystem instead and
 * pays nothing.
 */
#include "home/prompts/WatchVideoForRewardWidget.h"

#include "foundation/SaveDataManager.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"
#include "presentation/coins/CoinParticleSystem.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "services/AnalyticsManager.h"
#include "services/GlobalServices.h"
#include "services/LevelAds.h"
#include "services/MaxABTestingManager.h"

namespace sprout {
namespace {

// Colour bytes scaled to the range 0 to 1: 0x4a is 74, and 74 / 255 is about 0.29.
constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};

}  // namespace

// Without the services a temporary manager supplies its own default, so the fallback figure is
// kept in one place.
int WatchVideoForRewardWidget::RewardAmount() {
    MaxABTestingManager* ab = GlobalServices::Variables();
    return ab ? ab->reward_amount : MaxABTestingManager().reward_amount;
}

// Unlike the texts and image, the callback is always replaced, even by an empty one, so an earlier
// opener is not called for a later showing. The claim button is enabled again because an earlier
// claim may have left it off.
void WatchVideoForRewardWidget::SetUp(const std::string& text, const std::string& description, const std::string& image,
                                      IndexCallback the_callback) {
    if (!text.empty())
        if (Label* l = reward_text.get()) l->SetText(text);
    if (!description.empty())
        if (Label* l = reward_description_text.get()) l->SetText(description);
    if (!image.empty())
        if (Image* i = reward_image.get()) i->sprite = image;
    if (GenericButton* b = claim_button.get()) b->enableButton(true);
    callback = std::move(the_callback);
    gameObject()->SetActive(true);
    if (GenericWindowWidget* w = generic_window.get()) w->Setup("", "", nullptr);
}

// Nothing is paid here; the coins depend on the ad's answer. If no video is ready, the button is
// given back and the prompt stays open.
void WatchVideoForRewardWidget::ClaimButtonClicked() {
    if (!LevelAds::IsRewardedAdReady()) {
        if (GenericButton* b = claim_button.get()) b->enableButton(true);
        return;
    }
    // The answer can come long after this call, so the lambda checks through a Ref that the prompt
    // still exists.
    Ref<WatchVideoForRewardWidget> self = this;
    LevelAds::PlayRewardedAd(
        AnalyticsManager::not_enough_coin_reward_meta,
        [self](AdResult response) {
            if (WatchVideoForRewardWidget* w = self.get()) w->VideoWatchedResponse(response);
        },
        AnalyticsManager::not_enough_coin_reward_meta, AnalyticsManager::soft_currency_resource_name, RewardAmount(),
        AdRequesterType::nursery);
}

void WatchVideoForRewardWidget::VideoWatchedResponse(AdResult response) {
    switch (response) {
        case AdResult::Completed:
            if (SaveDataManager* m = SaveDataManager::saveDataManager) {
                // Coins are credited and saved before the particles start, so the reward does not
                // depend on the animation. The particle count is the fixed kCoinsInFlight: a
                // reward of 100 still sends 25.
                m->save_data.IncrementCoinCount(RewardAmount());
                m->saveGame();
            }
            if (CoinParticleSystem* coins = CoinParticleSystem::coinParticleSystem.get()) coins->SetUp(kCoinsInFlight);
            break;
        case AdResult::Closed: {
            // Called through a copy, so the opener may replace the stored callback, for instance
            // by calling SetUp, without destroying the function that is running. It hears 2 even
            // if no Completed came before.
            IndexCallback cb = callback;
            if (cb) cb(2);
            if (GenericWindowWidget* w = generic_window.get()) w->CloseWindow();
            break;
        }
        // The window stays open and the opener is not called, since no video has closed.
        case AdResult::NotShown:
            if (GlobalSystemsManager* g = GlobalSystemsManager::globalSystemsManager.get())
                g->DisplayError(GlobalSystemsManager::Translate("error", "ERROR!"),
                                GlobalSystemsManager::Translate("something_wrong",
                                                                "Sorry! Something went wrong! Please try again!"));
            else
                Log::Error("WatchVideoForRewardWidget: the video failed to show");
            break;
        default:
            break;
    }
}

// Create binds this to the window's close control, so it has to close the window itself after
// reporting 0.
void WatchVideoForRewardWidget::CloseSystem() {
    IndexCallback cb = callback;
    if (cb) cb(0);
    if (GenericWindowWidget* w = generic_window.get()) w->CloseWindow();
}

void WatchVideoForRewardWidget::ForEachRef(RefVisitor& refs) {
    refs(generic_window, reward_description_text, reward_text, reward_image, claim_button);
}

// The root starts dormant and stays so until SetUp activates it, so an opener has to call SetUp to
// show the prompt.
WatchVideoForRewardWidget* WatchVideoForRewardWidget::Create(Object* canvas_parent) {
    Object* root = UiKitFactory::Dormant("CoinOffer", canvas_parent);
    UiKitFactory::RectOf(root)->Stretch();
    auto* widget = root->AddComponent<WatchVideoForRewardWidget>();

    UiKitFactory::WindowSpec spec;
    spec.name = "Window";
    spec.title = GlobalSystemsManager::Translate("coin_offer_title", "Need more coins?");
    spec.body = GlobalSystemsManager::Translate("coin_offer_body", "Watch a short video and get free coins!");
    spec.panel_size = {920.f, 1000.f};
    spec.close_caption = GlobalSystemsManager::Translate("coin_offer_close", "No thanks");
    spec.close_style = UiKitFactory::kSecondaryButtonStyle;  // the video is the main action
    GenericWindowWidget* window = UiKitFactory::MakeWindow(root, spec);
    widget->generic_window = window;
    Object* panel = UiKitFactory::WindowPanel(window);
    // Returns the widget even without a usable window. Its other Refs then stay unset, which the
    // methods above allow for by testing each one.
    if (!window || !panel) return widget;
    // The body sits above the reward line.
    if (Label* body = window->body_text.get())
        body->GetComponent<RectTransform>()->SetOffsets(60.f, 560.f, 60.f, 200.f);

    // Icon and amount share the height 480, so they read as one line.
    Object* icon = UiKitFactory::UiObject("RewardImage", panel, {0.5f, 0.f}, {-150.f, 480.f}, {130.f, 130.f});
    Image* image = UiKitFactory::AddImage(icon, "ui/coin.svg", glm::vec4(1.f), true);
    widget->reward_image = image;
    Label* amount = UiKitFactory::MakeLabel(panel, "RewardText", std::to_string(RewardAmount()), 72.f, kPlum);
    amount->bold = true;
    amount->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {60.f, 480.f}, {280.f, 130.f});
    widget->reward_text = amount;
    // Starts empty; text appears only if the opener passes a description to SetUp.
    Label* description = UiKitFactory::MakeLabel(panel, "RewardDescription", "", 40.f, kPlum);
    description->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0.f, 390.f}, {800.f, 70.f});
    widget->reward_description_text = description;

    // The button actions capture this Ref, not the raw pointer, so a tap after the widget is gone
    // does nothing.
    Ref<WatchVideoForRewardWidget> self = widget;
    UiKitFactory::ButtonSpec claim;
    claim.name = "ClaimButton";
    claim.caption = GlobalSystemsManager::Translate("coin_offer_claim", "Watch video");
    claim.style = UiKitFactory::kPremiumButtonStyle;
    claim.anchor = {0.5f, 0.f};
    claim.position = {0.f, 280.f};
    claim.size = {520.f, 150.f};
    claim.action = [self] {
        if (WatchVideoForRewardWidget* w = self.get()) w->ClaimButtonClicked();
    };
    GenericButton* claim_button = UiKitFactory::MakeButton(panel, claim);
    claim_button->SetUp(claim.caption, "", nullptr, claim.action, true);
    widget->claim_button = claim_button;

    // The window's own close control dismisses the prompt, telling the opener.
    if (GenericButton* close = window->close_button.get())
        close->SetUp(
            spec.close_caption, "", nullptr,
            [self] {
                if (WatchVideoForRewardWidget* w = self.get()) w->CloseSystem();
            },
            true);
    return widget;
}

}  // namespace sprout
