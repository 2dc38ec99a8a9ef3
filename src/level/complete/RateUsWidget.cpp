/*
 * Runs the rating prompt from opening to the answer handed back. Create builds the window, the
 * stars and the thank-you panel but leaves callback unset, so SetUp has to follow before an opener
 * can hear an answer. The click handlers keep the outcome in rate_us_clicked; NoClicked and
 * ThankYouPanelCloseClicked then close the window, whose state callback leads to
 * WindowStateChanged, and that passes the flag on.
 */
#include "level/complete/RateUsWidget.h"

#include <string>

#include "foundation/SaveDataManager.h"
#include "foundation/Settings.h"
#include "platform/engine/Log.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/UiKitFactory.h"

namespace sprout {
namespace {

constexpr glm::vec4 kPanel{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};

// Stores the answer and saves the game at once; without a save manager the answer is dropped and
// the prompt carries on.
void SaveRateUs(bool yes) {
    if (SaveDataManager* m = SaveDataManager::saveDataManager) {
        m->save_data.rate_us_yes = yes;
        m->saveGame();
    }
}

}  // namespace

void RateUsWidget::SetUp(IndexCallback the_callback) {
    callback = std::move(the_callback);
    // Cleared on each opening, so a window closed without a star tapped reports 0 even if the last
    // opening ended in a rating.
    rate_us_clicked = false;
    // A prompt opened again starts from the stars, not from last time's thank-you panel.
    if (Object* t = thanks_panel.get()) t->SetActive(false);
    for (auto& b : rating_buttons)
        if (GenericButton* button = b.get()) button->enableButton(true);
    if (GenericButton* b = no_button.get()) b->enableButton(true);
    if (GenericButton* b = thanks_close_button.get()) b->enableButton(true);
    gameObject()->SetActive(true);
    // The window callback holds a Ref and tests it on every call instead of capturing this, so a
    // widget that is gone is skipped.
    Ref<RateUsWidget> self = this;
    if (GenericWindowWidget* w = genericWindowWidget.get()) {
        w->Setup("", "", [self](int32_t state) {
            if (RateUsWidget* r = self.get()) r->WindowStateChanged(state);
        });
        w->gameObject()->SetActive(true);
    }
}

// The flag is set before the threshold is tested, so a low rating also counts as rated: 2 stars
// show the thank-you panel and return, while 4 stars go on to the save and the store page.
void RateUsWidget::RateUsClicked(int start_rating) {
    rate_us_clicked = true;
    if (Object* t = thanks_panel.get()) t->SetActive(true);
    if (start_rating <= 3) return;
    SaveRateUs(true);
    const std::string& url = Settings::Current().store_page_url;
    // An empty address skips Open altogether; either failure is only logged, and the thank-you
    // panel stays up.
    if (url.empty() || !UrlOpener::Instance().Open(url)) Log::Info("RateUsWidget: the store page could not be opened");
}

void RateUsWidget::NoClicked() {
    rate_us_clicked = false;
    SaveRateUs(false);
    if (GenericWindowWidget* w = genericWindowWidget.get()) w->CloseWindow();
}

void RateUsWidget::ThankYouPanelCloseClicked() {
    rate_us_clicked = true;
    SaveRateUs(false);
    if (GenericWindowWidget* w = genericWindowWidget.get()) w->CloseWindow();
}

void RateUsWidget::WindowStateChanged(int window_state) {
    // State 0 is the one treated as closed; other states never reach the opener.
    if (window_state != 0 || !callback) return;
    // The local copy keeps the callable alive while it runs, even if the opener calls SetUp again
    // or destroys this widget from inside it.
    IndexCallback cb = callback;
    cb(rate_us_clicked ? 1 : 0);
}

void RateUsWidget::ForEachRef(RefVisitor& refs) {
    refs(genericWindowWidget, thanks_panel, rating_buttons, no_button, thanks_close_button);
}

RateUsWidget* RateUsWidget::Create(Object* canvas_parent) {
    Object* root = UiKitFactory::Dormant("RateUs", canvas_parent);
    UiKitFactory::RectOf(root)->Stretch();
    auto* widget = root->AddComponent<RateUsWidget>();
    Ref<RateUsWidget> self = widget;

    UiKitFactory::WindowSpec spec;
    spec.name = "Window";
    spec.title = GlobalSystemsManager::Translate("rate_us_title", "Enjoying the game?");
    spec.body = GlobalSystemsManager::Translate("rate_us_body", "Tell us how you like it! Tap a star to rate.");
    spec.panel_size = {960.f, 900.f};
    spec.with_close_button = false;
    GenericWindowWidget* window = UiKitFactory::MakeWindow(root, spec);
    widget->genericWindowWidget = window;
    Object* panel = UiKitFactory::WindowPanel(window);
    // Without a window or its panel the widget is returned with no buttons; the null checks in
    // SetUp cope with that.
    if (!window || !panel) return widget;
    if (Label* body = window->body_text.get())
        body->GetComponent<RectTransform>()->SetOffsets(60.f, 480.f, 60.f, 200.f);

    Object* stars = UiKitFactory::UiObject("Stars", panel, {0.5f, 0.f}, {0.f, 380.f}, {900.f, 160.f});
    for (int i = 1; i <= kStars; ++i) {
        UiKitFactory::ButtonSpec star;
        star.name = "Star" + std::to_string(i);
        star.style = UiKitFactory::kQuietButtonStyle;
        // Centres the row on star 3: star 1 sits at -340, star 3 at 0 and star 5 at 340. Buttons
        // 150 wide leave gaps of 20, so the row takes 830 of the 900 units.
        star.position = {static_cast<float>(i - 3) * 170.f, 0.f};
        star.size = {150.f, 150.f};
        star.action = [self, i] {
            if (RateUsWidget* r = self.get()) r->RateUsClicked(i);
        };
        GenericButton* b = UiKitFactory::MakeButton(stars, star);
        b->SetUp("", "ui/star.svg", nullptr, star.action, true);
        widget->rating_buttons.push_back(b);
    }

    UiKitFactory::ButtonSpec no;
    no.name = "NoButton";
    no.caption = GlobalSystemsManager::Translate("rate_us_no", "Not now");
    no.style = UiKitFactory::kQuietButtonStyle;
    no.anchor = {0.5f, 0.f};
    no.position = {0.f, 150.f};
    no.size = {420.f, 140.f};
    no.action = [self] {
        if (RateUsWidget* r = self.get()) r->NoClicked();
    };
    widget->no_button = UiKitFactory::MakeButton(panel, no);

    // The thank-you panel covers the stars once a rating is given.
    Object* thanks = Object::Create("ThanksPanel", panel);
    UiKitFactory::RectOf(thanks)->Stretch();
    UiKitFactory::AddImage(thanks, "", kPanel, true);
    Label* thanks_text = UiKitFactory::MakeLabel(
        thanks, "Text", GlobalSystemsManager::Translate("rate_us_thanks", "Thank you for your rating!"), 60.f, kPlum);
    thanks_text->bold = true;
    thanks_text->GetComponent<RectTransform>()->SetOffsets(60.f, 320.f, 60.f, 120.f);
    UiKitFactory::ButtonSpec close;
    close.name = "CloseButton";
    close.caption = GlobalSystemsManager::Translate("ok", "OK");
    close.anchor = {0.5f, 0.f};
    close.position = {0.f, 150.f};
    close.size = {420.f, 140.f};
    close.action = [self] {
        if (RateUsWidget* r = self.get()) r->ThankYouPanelCloseClicked();
    };
    widget->thanks_close_button = UiKitFactory::MakeButton(thanks, close);
    thanks->SetActive(false);
    widget->thanks_panel = thanks;
    return widget;
}

}  // namespace sprout
