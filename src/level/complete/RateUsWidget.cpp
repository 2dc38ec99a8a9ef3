/*
 * Builds the rating prompt and carries it from opening to the answer reported to its opener.
 * Create assembles the hierarchy in a dormant state, and SetUp clears what an earlier run left and
 * opens the window. The button handlers set rate_us_clicked before they close the window, because
 * WindowStateChanged reads that flag to choose the result. The star row works on its own: it
 * recolours its icons on every update from the given rating, or else from presses and the mouse.
 */
#include "level/complete/RateUsWidget.h"

#include <string>

#include "foundation/SaveDataManager.h"
#include "foundation/Settings.h"
#include "platform/engine/Log.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "presentation/ui_kit/UiStyle.h"

namespace sprout {
namespace {

constexpr glm::vec4 kPanel{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};
constexpr glm::vec4 kEmptyStar{0.45f, 0.42f, 0.5f, 0.45f};  // a faded outline of a star

// Without a save manager the answer is dropped silently and the prompt carries on.
void SaveRateUs(bool yes) {
    if (SaveDataManager* m = SaveDataManager::saveDataManager) {
        m->save_data.rate_us_yes = yes;
        m->saveGame();
    }
}

}  // namespace

void RateUsWidget::SetUp(IndexCallback the_callback) {
    callback = std::move(the_callback);
    rate_us_clicked = false;
    // Zero hands the row back to hover and press; a rating left here would keep the stars filled.
    if (StarRowView* row = star_row.get()) row->chosen = 0;
    // A prompt opened again starts from the stars, not from last time's thank-you panel.
    if (Object* t = thanks_panel.get()) t->SetActive(false);
    for (auto& b : rating_buttons)
        if (GenericButton* button = b.get()) button->enableButton(true);
    if (GenericButton* b = no_button.get()) b->enableButton(true);
    if (GenericButton* b = thanks_close_button.get()) b->enableButton(true);
    // Create leaves the root dormant, so the prompt has to be activated here before its window is
    // set up.
    gameObject()->SetActive(true);
    // The window's callback holds a Ref and tests it when called, so it does not depend on this
    // widget still being there.
    Ref<RateUsWidget> self = this;
    if (GenericWindowWidget* w = genericWindowWidget.get()) {
        w->Setup("", "", [self](int32_t state) {
            if (RateUsWidget* r = self.get()) r->WindowStateChanged(state);
        });
        w->gameObject()->SetActive(true);
    }
}

// Leaves the window open: the thank-you panel goes up first, and its own button ends the prompt.
void RateUsWidget::RateUsClicked(int start_rating) {
    rate_us_clicked = true;
    if (StarRowView* row = star_row.get()) row->chosen = start_rating;
    if (Object* t = thanks_panel.get()) t->SetActive(true);
    // Ratings 1 to 3 stop at the thank-you panel; 4 and 5 go on to the store page.
    if (start_rating <= 3) return;
    SaveRateUs(true);
    const std::string& url = Settings::Current().store_page_url;
    // An empty address is never handed to the opener. That case and a failed opening only leave a
    // log line, and the thank-you panel stays up.
    if (url.empty() || !UrlOpener::Instance().Open(url)) Log::Info("RateUsWidget: the store page could not be opened");
}

void RateUsWidget::NoClicked() {
    // Set before CloseWindow, since closing leads to WindowStateChanged, which turns this flag
    // into the 0 the opener hears.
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
    if (window_state != 0 || !callback) return;
    // Called through a local copy, so the opener may call SetUp again, and so replace callback,
    // without destroying the function that is still running.
    IndexCallback cb = callback;
    cb(rate_us_clicked ? 1 : 0);
}

void RateUsWidget::ForEachRef(RefVisitor& refs) {
    refs(genericWindowWidget, thanks_panel, rating_buttons, no_button, thanks_close_button, star_row);
}

int StarRowView::FilledCount() const {
    // A given rating wins over the mouse and any press, which is what keeps the row filled
    // afterwards.
    if (chosen > 0) return chosen;
    EventSystem* events = EventSystem::Current();
    // Without an event system or a hover position this stays null, and only pressed stars count.
    Object* hovered = events && events->hover_position
                          ? EventSystem::HandlerObject(events->HitTest(*events->hover_position))
                          : nullptr;
    int filled = 0;
    for (size_t i = 0; i < stars.size(); ++i) {
        GenericButton* star = stars[i].get();
        if (!star) continue;
        const bool under_mouse = hovered && hovered == star->gameObject();
        // The loop does not stop at the first match, so the rightmost star wins: with the mouse on
        // the third star, i is 2 and three stars are filled. A missing star is skipped but keeps
        // its place in the count.
        if (star->IsPressed() || under_mouse) filled = static_cast<int>(i) + 1;
    }
    return filled;
}

void StarRowView::Update() {
    const int filled = FilledCount();
    // With two filled, icons 0 and 1 turn white and the rest get the faded colour.
    for (size_t i = 0; i < star_icons.size(); ++i)
        if (Image* icon = star_icons[i].get()) icon->color = static_cast<int>(i) < filled ? glm::vec4(1.f) : kEmptyStar;
}

void StarRowView::ForEachRef(RefVisitor& refs) { refs(stars, star_icons); }

// The result is dormant; SetUp has to be called to show it.
RateUsWidget* RateUsWidget::Create(Object* canvas_parent, const RateUsLayout& layout) {
    Object* root = UiKitFactory::Dormant("RateUs", canvas_parent);
    UiKitFactory::RectOf(root)->Stretch();
    auto* widget = root->AddComponent<RateUsWidget>();
    Ref<RateUsWidget> self = widget;

    UiKitFactory::WindowSpec spec;
    spec.name = "Window";
    spec.title = GlobalSystemsManager::Translate("rate_us_title", "Enjoying the game?");
    spec.body = GlobalSystemsManager::Translate("rate_us_body", "Tell us how you like it! Tap a star to rate.");
    spec.panel_size = layout.panel_size;
    // The window gets no close control of its own, so its buttons lead out through handlers that
    // set rate_us_clicked first.
    spec.with_close_button = false;
    GenericWindowWidget* window = UiKitFactory::MakeWindow(root, spec);
    widget->genericWindowWidget = window;
    Object* panel = UiKitFactory::WindowPanel(window);
    // The widget is returned even without a window or panel, with its star row, buttons and
    // thank-you panel unset; this is why SetUp tests each Ref.
    if (!window || !panel) return widget;
    if (Label* body = window->body_text.get())
        body->GetComponent<RectTransform>()->SetOffsets(60.f, 480.f, 60.f, 200.f);

    Object* stars = layout.stars.Make("Stars", panel);
    auto* row = stars->AddComponent<StarRowView>();
    widget->star_row = row;
    for (int i = 1; i <= kStars; ++i) {
        UiKitFactory::ButtonSpec star;
        star.name = "Star" + std::to_string(i);
        star.style = UiKitFactory::kSecondaryButtonStyle;
        // With five stars the middle one is (5 + 1) / 2 = 3, giving offsets of -2, -1, 0, 1 and 2
        // steps. The division is in integers, so an even kStars would sit off centre.
        star.position = {static_cast<float>(i - (kStars + 1) / 2) * layout.star_step, 0.f};  // centred
        star.size = layout.star_size;
        // Captures i by value, so each button passes its own rating, counted from 1.
        star.action = [self, i] {
            if (RateUsWidget* r = self.get()) r->RateUsClicked(i);
        };
        GenericButton* b = UiKitFactory::MakeButton(stars, star);
        b->SetUp("", "ui/star.svg", nullptr, star.action, true);
        // The three lists are filled together, so index i means star i + 1 in each; FilledCount
        // and Update rely on that.
        widget->rating_buttons.push_back(b);
        row->stars.push_back(b);
        row->star_icons.push_back(b->button_additional_image.get());
    }

    UiKitFactory::ButtonSpec no;
    no.name = "NoButton";
    no.caption = GlobalSystemsManager::Translate("rate_us_no", "Not now");
    no.style = UiKitFactory::kSecondaryButtonStyle;
    layout.no_button.ApplyTo(no);
    no.action = [self] {
        if (RateUsWidget* r = self.get()) r->NoClicked();
    };
    widget->no_button = UiKitFactory::MakeButton(panel, no);
    widget->no_button->MakeBackAction(UiKitFactory::kBackWindow);  // Escape: "Not now"

    // The thank-you panel covers the stars once a rating is given.
    Object* thanks = Object::Create("ThanksPanel", panel);
    UiKitFactory::RectOf(thanks)->Stretch();
    UiStyle::Apply(UiKitFactory::AddImage(thanks, "", kPanel, true), UiStyle::kPanel);
    Label* thanks_text = UiKitFactory::MakeLabel(
        thanks, "Text", GlobalSystemsManager::Translate("rate_us_thanks", "Thank you for your rating!"), 60.f, kPlum);
    thanks_text->bold = true;
    thanks_text->GetComponent<RectTransform>()->SetOffsets(60.f, 320.f, 60.f, 120.f);
    UiKitFactory::ButtonSpec close;
    close.name = "CloseButton";
    close.caption = GlobalSystemsManager::Translate("ok", "OK");
    layout.close_button.ApplyTo(close);
    close.action = [self] {
        if (RateUsWidget* r = self.get()) r->ThankYouPanelCloseClicked();
    };
    widget->thanks_close_button = UiKitFactory::MakeButton(thanks, close);
    widget->thanks_close_button->MakeBackAction(UiKitFactory::kBackWindow);
    // Hidden until RateUsClicked shows it.
    thanks->SetActive(false);
    widget->thanks_panel = thanks;
    return widget;
}

}  // namespace sprout
