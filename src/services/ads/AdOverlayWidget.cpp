/*
 * Builds the overlay's objects once, all hidden, and then each frame copies the simulated ad
 * network's state onto them. Control runs in a loop: a button's click handler only passes the
 * request to the network, and the screen changes when a later Update reads the new state. The ad
 * screen, the banner and the debugger are handled separately, so one can show without the others.
 * Translated ad texts are cached in texts_ under a key, while the other values are read afresh on
 * each pass.
 */
#include "services/ads/AdOverlayWidget.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/services/LocalizationTable.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutMark.h"
#include "platform/ui/RectTransform.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "presentation/ui_kit/UiStyle.h"

namespace sprout {
namespace {

// Each channel is a hex byte divided by 255, so 0x4a (74) becomes about 0.29.
constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};
constexpr glm::vec4 kSky{0x6f / 255.f, 0xa8 / 255.f, 0xdc / 255.f, 1.f};
constexpr glm::vec4 kCream{0xff / 255.f, 0xf4 / 255.f, 0xe6 / 255.f, 1.f};

// Does nothing when the object is gone or already in the wanted state, so Update can call it every
// frame without activating anything twice.
void SetVisible(const Ref<Object>& o, bool visible) {
    if (Object* p = o.get(); p && p->activeSelf() != visible) p->SetActive(visible);
}

// Compares with the label's own text first, so an unchanged text costs no SetText call.
void SetText(const Ref<Label>& l, const std::string& text) {
    if (Label* p = l.get(); p && p->text != text) p->SetText(text);
}

std::string T(const char* key, const char* text) { return GlobalSystemsManager::Translate(key, text); }

GenericButton* Button(Object* parent, const char* name, std::string caption, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size, std::function<void()> action, const char* style = UiKitFactory::kButtonStyle) {
    UiKitFactory::ButtonSpec spec;
    spec.name = name;
    spec.caption = std::move(caption);
    spec.anchor = anchor;
    spec.position = position;
    spec.size = size;
    spec.style = style;
    spec.action = std::move(action);
    GenericButton* b = UiKitFactory::MakeButton(parent, spec);
    b->re_enable_after_click = true;  // the overlay is reused for every ad
    return b;
}

}  // namespace

// Looked up on each use and not kept, so callers must check for null: there may be no network
// installed.
SimulatedAdNetwork* AdOverlayWidget::Network() { return SimulatedAdNetwork::Installed(); }

// With no network installed all three flags come out false, so whatever was on screen is hidden.
void AdOverlayWidget::Update() {
    SimulatedAdNetwork* network = Network();
    const bool showing = network && network->IsShowing();
    SetVisible(ad_screen, showing);
    if (showing) {
        const auto& show = network->Showing();
        const bool rewarded = show.kind == AdKind::Rewarded;
        // The texts change with the countdown's second: translated again only then.
        const Texts::Key key{show.kind, show.reward_granted,
                             rewarded ? static_cast<int>(std::ceil(std::max(0.0, show.remaining))) : 0,
                             LocalizationTable::Revision()};
        // Seconds are rounded up: 4.2 remaining gives 5, 0.3 gives 1, and anything at or below
        // zero gives 0. An interstitial uses 0 throughout, so time passing never changes its key.
        // The default key has kind None and no table revision, which makes the first ad fill the
        // texts.
        if (key != texts_.key) {
            if (rewarded) {
                texts_.title = T("ad_rewarded_title", "Rewarded video");
                texts_.countdown = show.reward_granted
                                       ? T("ad_reward_earned", "Reward earned!")
                                       : fmt::format("{} {}", T("ad_reward_in", "Reward in"), key.seconds);
                texts_.close = show.reward_granted ? T("ad_close", "Close") : T("ad_skip", "Skip");
            } else {
                texts_.title = T("ad_interstitial_title", "Advertisement");
                // Clears what an earlier rewarded video left, since the same label serves both
                // kinds.
                texts_.countdown.clear();
                texts_.close = T("ad_close", "Close");
            }
            texts_.key = key;
            // The key took its revision before the translations above ran. If they raised it,
            // keeping the old number would make the next frame's key differ and translate
            // everything again.
            texts_.key.table = LocalizationTable::Revision();  // a first read may have loaded it
        }
        SetText(ad_title, texts_.title);
        SetText(ad_countdown, texts_.countdown);
        if (GenericButton* b = close_button.get(); b && b->button_text) b->button_text->SetText(texts_.close);
        // Shown for rewarded videos only. If the button is gone, the null reference is ignored by
        // SetVisible.
        SetVisible(Ref<Object>(ad_button ? ad_button->gameObject() : nullptr), rewarded);
    }

    const bool banner_visible = network && network->Banner().created && network->Banner().visible;
    SetVisible(banner, banner_visible);
    if (banner_visible)
        if (Image* img = banner->GetComponent<Image>()) {
            // Read every frame while the banner shows, so a colour changed by the network appears
            // without recreating the strip.
            AdColor c = network->Banner().color;
            img->color = {c.r, c.g, c.b, c.a};
        }

    const bool debugger = network && network->IsDebuggerOpen();
    SetVisible(debugger_screen, debugger);
    if (debugger) {
        // Rebuilt each frame while the debugger is open, one line per entry; SetText passes it on
        // only when it differs.
        std::string text;
        for (auto& line : network->DebuggerLines()) text += line + "\n";
        SetText(debugger_text, text);
    }
}

// Serves the button both as Skip and as Close. Nothing is hidden here: Update does that once the
// network reports no ad showing.
void AdOverlayWidget::CloseClicked() {
    if (SimulatedAdNetwork* n = Network()) n->Close();
}

void AdOverlayWidget::AdClicked() {
    if (SimulatedAdNetwork* n = Network()) n->Click();
}

void AdOverlayWidget::CloseDebuggerClicked() {
    if (SimulatedAdNetwork* n = Network()) n->CloseDebugger();
}

// Lists every Ref the class declares, so a new one belongs here too.
void AdOverlayWidget::ForEachRef(RefVisitor& refs) {
    refs(ad_screen, ad_title, ad_countdown, ad_button, close_button, banner, debugger_screen, debugger_text);
}

// Only the three child objects are switched off, not the root that carries the component, because
// Update has to keep running to switch them on.
AdOverlayWidget* AdOverlayWidget::Create(Object* parent) {
    Object* root = UiKitFactory::MakeCanvas("AdOverlay", kSortOrder, parent);
    auto* overlay = root->AddComponent<AdOverlayWidget>();
    // The callbacks hold a Ref and not a raw pointer, so a click arriving after the overlay is
    // gone does nothing.
    Ref<AdOverlayWidget> self = overlay;
    auto bind = [self](void (AdOverlayWidget::*fn)()) {
        return [self, fn] {
            if (AdOverlayWidget* o = self.get()) (o->*fn)();
        };
    };

    // The banner strip, below the full-screen ad.
    Object* strip = Object::Create("Banner", root);
    auto* strip_rt = strip->AddComponent<RectTransform>();
    // Anchored to both bottom corners with a width delta of 0, the strip spans its parent; the
    // pivot on the bottom edge makes its height extend upwards.
    strip_rt->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    strip_rt->pivot = {0.5f, 0.f};
    strip_rt->size_delta = {0.f, kBannerHeight};
    auto* strip_image = strip->AddComponent<Image>();
    strip_image->raycast_target = true;
    // A finished-looking strip: the plum rule along its top edge, a small tag saying what it is
    // and the caption in a quieter ink beside it.
    strip_image->shape = UiStyle::Shape(UiStyle::kCard);
    // These two changes must follow the assignment of the card shape, which would overwrite them.
    strip_image->shape.corner_radius = 0.f;
    strip_image->shape.shadow_offset = {0.f, -6.f};
    strip->AddComponent<LayoutMark>()->role = LayoutMark::Role::Banner;
    Object* tag = UiKitFactory::UiObject("Tag", strip, {0.f, 0.5f}, {110.f, 0.f}, {130.f, 64.f});
    UiStyle::Apply(UiKitFactory::AddImage(tag, "", UiStyle::kSun), UiStyle::kBadge);
    Label* tag_text = UiKitFactory::MakeLabel(tag, "Text", T("ad_banner_tag", "AD"), 34.f, kPlum);
    tag_text->bold = true;
    tag_text->padding = UiStyle::Shape(UiStyle::kBadge).text_padding;
    Label* caption = UiKitFactory::MakeLabel(strip, "Text", T("ad_banner_text", "Advertisement"), 40.f, kPlum);
    caption->color.a = 0.7f;
    // The 200 leaves room for the tag, which is 130 wide and placed at 110.
    UiKitFactory::RectOf(caption->gameObject())->SetOffsets(200.f, 0.f, 40.f, 0.f);
    strip->SetActive(false);
    overlay->banner = strip;

    // The full-screen ad.
    Object* screen = Object::Create("Screen", root);
    screen->AddComponent<RectTransform>()->Stretch();
    auto* backdrop = screen->AddComponent<Image>();
    backdrop->color = kSky;
    backdrop->raycast_target = true;  // nothing under an ad can be tapped
    screen->AddComponent<LayoutMark>();
    // Title and countdown start empty because Update fills them when an ad shows.
    Label* title = UiKitFactory::MakeLabel(screen, "Title", "", 80.f, kCream);
    title->bold = true;
    title->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.f, 400.f}, {1000.f, 200.f});
    Label* countdown = UiKitFactory::MakeLabel(screen, "Countdown", "", 64.f, kCream);
    countdown->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.f, 200.f}, {1000.f, 150.f});
    overlay->ad_title = title;
    overlay->ad_countdown = countdown;
    overlay->ad_button = Button(screen, "AdButton", T("ad_learn_more", "Learn more"), {0.5f, 0.5f}, {0.f, -150.f},
                                {560.f, 150.f}, bind(&AdOverlayWidget::AdClicked), UiKitFactory::kPremiumButtonStyle);
    // This caption is only a starting value; Update replaces it according to the ad's state.
    overlay->close_button =
        Button(screen, "CloseButton", T("ad_close", "Close"), {1.f, 1.f}, {-170.f, -110.f}, {280.f, 130.f},
               bind(&AdOverlayWidget::CloseClicked), UiKitFactory::kQuietButtonStyle);
    screen->SetActive(false);
    overlay->ad_screen = screen;

    // The mediation debugger.
    Object* dbg = Object::Create("Debugger", root);
    dbg->AddComponent<RectTransform>()->Stretch();
    auto* dbg_backdrop = dbg->AddComponent<Image>();
    dbg_backdrop->color = kCream;
    dbg->AddComponent<LayoutMark>();
    dbg_backdrop->raycast_target = true;
    Label* lines = UiKitFactory::MakeLabel(dbg, "Lines", "", 40.f, kPlum);
    // Debugger lines are shown literally, so characters that look like markup stay visible.
    lines->rich_text = false;
    lines->alignment = {HorizontalAlign::Left, VerticalAlign::Top};
    lines->GetComponent<RectTransform>()->SetOffsets(60.f, 300.f, 60.f, 200.f);
    overlay->debugger_text = lines;
    // No reference is kept to this button, since Update never alters it.
    Button(dbg, "CloseButton", T("ad_close", "Close"), {0.5f, 0.f}, {0.f, 150.f}, {420.f, 140.f},
           bind(&AdOverlayWidget::CloseDebuggerClicked));
    dbg->SetActive(false);
    overlay->debugger_screen = dbg;
    return overlay;
}

}  // namespace sprout
