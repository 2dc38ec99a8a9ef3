/*
 * Builds the album screen from code and hands AlbumBookWidget a reference to each part it will
 * fill. Build lays three dormant views, shelf, page and ending, over one another on a single card,
 * then adds the navigation buttons, the page number and the curtain on a canvas of its own. Texts
 * that depend on a life are created empty; fixed captions are translated once, while building. The
 * object carrying the widget stays dormant until all the references are set, so its activation has
 * to remain the last step.
 */
#include "home/album/AlbumScene.h"

#include <string>

#include "foundation/GlobalVariables.h"
#include "home/album/AlbumBookWidget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "presentation/ui_kit/UiStyle.h"

namespace sprout {
namespace {

using UiKitFactory::AddImage;
using UiKitFactory::Dormant;
using UiKitFactory::MakeLabel;
using UiKitFactory::RectOf;
using UiKitFactory::UiObject;
using UiStyle::kPlum;

constexpr int kCanvasOrder = 0;
constexpr int kCurtainCanvasOrder = 500;
// The card holding a page, in canvas units from the top; the controls sit under it, above the
// banner strip.
constexpr float kCardTop = 190.f, kCardHeight = 1200.f, kCardWidth = 1020.f;
// Both are centres, measured down from the top of the canvas. The card ends at 190 + 1200 = 1390;
// the 130 high page buttons cover 1415 to 1545 and the 140 high close button 1570 to 1710, so a
// taller card means moving both.
constexpr float kNavigationY = 1480.f, kCloseY = 1640.f;

std::string T(const char* key, const char* text) { return GlobalSystemsManager::Translate(key, text); }

// A child of the card placed by its centre, measured from the card's top-left corner.
Object* OnCard(std::string name, Object* card, glm::vec2 centre, glm::vec2 size) {
    // Callers count y downwards, while the rect counts it upwards from its top-left anchor, hence
    // the sign: a centre of {215, 355} is placed at {215, -355}. The parent need not be the card
    // itself: the meter rows are measured from the corner of their own box.
    return UiObject(std::move(name), card, {0.f, 1.f}, {centre.x, -centre.y}, size);
}

Label* CardLabel(Object* parent, std::string name, std::string text, glm::vec2 centre, glm::vec2 size, float font,
                 bool bold = false) {
    Label* l = MakeLabel(parent, std::move(name), std::move(text), font, kPlum);
    l->bold = bold;
    RectOf(l->gameObject())->Place({0.f, 1.f}, {centre.x, -centre.y}, size);
    return l;
}

template <typename Fn>
GenericButton* Button(Object* parent, const char* name, std::string caption, const char* style, glm::vec2 position,
                      glm::vec2 size, Fn&& action) {
    UiKitFactory::ButtonSpec spec;
    spec.name = name;
    spec.caption = std::move(caption);
    spec.style = style;
    // Anchored to the middle of the parent's top edge, so x is negative to the left of centre and
    // callers pass y already negated, unlike the card helpers above.
    spec.anchor = {0.5f, 1.f};
    spec.position = position;
    spec.size = size;
    spec.font_size = 50.f;
    spec.action = std::forward<Fn>(action);
    return UiKitFactory::MakeButton(parent, spec);
}

// One meter row: its icon, a track filled to the value, and the number.
void MeterRow(AlbumBookWidget& w, Object* meters, const char* name, const char* icon, glm::vec4 colour, float y,
              Ref<Image>& fill, Ref<Label>& value) {
    // The row is as wide as the 570 unit meters box, and its parts are placed from its left edge:
    // the icon covers 8 to 92, the track 110 to 430 and the number 440 to 570. Widening one of
    // them means shifting its neighbours.
    Object* row = OnCard(name, meters, {285.f, y}, {570.f, 100.f});
    AddImage(UiObject("Icon", row, {0.f, 0.5f}, {50.f, 0.f}, {84.f, 84.f}), icon, glm::vec4(1.f));
    Object* track = UiObject("Track", row, {0.f, 0.5f}, {270.f, 0.f}, {320.f, 46.f});
    UiStyle::Apply(AddImage(track, "", UiStyle::kTrackBack), UiStyle::kTrack);
    // The fill has the full size of its track; the horizontal fill method is what allows a part of
    // it to show without resizing the rect.
    Object* f = UiObject("Fill", track, {0.5f, 0.5f}, {0.f, 0.f}, {320.f, 46.f});
    Image* image = UiStyle::Apply(AddImage(f, "", colour), UiStyle::kFill, colour);
    image->fill_method = FillMethod::Horizontal;
    // `fill` and `value` are references to the widget's own fields, so these assignments are what
    // connect the row to the widget.
    fill = image;
    Label* v = MakeLabel(row, "Value", "", 52.f, kPlum);
    v->bold = true;
    RectOf(v->gameObject())->Place({0.f, 0.5f}, {505.f, 0.f}, {130.f, 90.f});
    value = v;
    (void)w;
}

void BuildPage(AlbumBookWidget& w, Object* card) {
    Object* page = Dormant("Page", card);
    // Stretched over the whole card, so positions inside the view are the card's own coordinates,
    // 1020 wide and 1200 high.
    RectOf(page)->Stretch();
    w.page_view = page;
    // The room at that age, as a small picture in a frame.
    Object* frame = OnCard("RoomFrame", page, {215.f, 355.f}, {384.f, 664.f});
    UiStyle::Apply(AddImage(frame, "", UiStyle::kPanelWhite), UiStyle::kCard, UiStyle::kPanelWhite);
    // 360 x 640 is a third of the 1080 x 1920 screen in each direction, which keeps the room's
    // proportions, and it leaves a 12 unit border inside the 384 x 664 frame.
    Object* room = UiObject("Room", frame, {0.5f, 0.5f}, {0.f, 0.f}, {360.f, 640.f});
    w.room_picture = room;

    // The right column is stacked by hand, from 435 to 1005 across: meters 35 to 365, badge 372 to
    // 448, gift caption 458 to 522, picture 520 to 700, name 700 to 790. There is little slack, so
    // a change in one height moves everything below it.
    Object* meters = OnCard("Meters", page, {720.f, 200.f}, {570.f, 330.f});
    MeterRow(w, meters, "Brain", "ui/brain.svg", UiStyle::kSky, 55.f, w.brain_fill, w.brain_text);
    MeterRow(w, meters, "Heart", "ui/heart.svg", UiStyle::kCoral, 165.f, w.heart_fill, w.heart_text);
    MeterRow(w, meters, "Moral", "ui/moral.svg", UiStyle::kMint, 275.f, w.moral_fill, w.moral_text);

    Object* hard = OnCard("HardYear", page, {720.f, 410.f}, {460.f, 76.f});
    UiStyle::Apply(AddImage(hard, "", UiStyle::kCoral), UiStyle::kBadge, UiStyle::kCoral);
    Label* hard_text = MakeLabel(hard, "Text", T("album_hard_year", "A hard year"), 42.f, UiStyle::kPanelWhite);
    hard_text->bold = true;
    RectOf(hard_text->gameObject())->Stretch();
    // Only the badge object is kept, not its label: the wording never changes, so the widget needs
    // no more than the whole badge.
    w.hard_year_badge = hard;

    CardLabel(page, "GiftCaption", T("album_gift_caption", "Birthday gift"), {720.f, 490.f}, {560.f, 64.f}, 40.f);
    w.gift_picture = AddImage(OnCard("Gift", page, {720.f, 610.f}, {180.f, 180.f}), "", glm::vec4(1.f));
    w.gift_name_text = CardLabel(page, "GiftName", "", {720.f, 745.f}, {560.f, 90.f}, 42.f, true);

    CardLabel(page, "AnswerCaption", T("album_answer_caption", "The answer that mattered most"), {510.f, 850.f},
              {960.f, 70.f}, 42.f);
    Object* bubble = OnCard("AnswerCard", page, {510.f, 1030.f}, {960.f, 260.f});
    UiStyle::Apply(AddImage(bubble, "", UiStyle::kCream), UiStyle::kCard, UiStyle::kCream);
    Label* answer = MakeLabel(bubble, "Answer", "", 50.f, kPlum);
    // Offsets run left, bottom, right, top. The text gets 900 x 220 of the 960 x 260 bubble.
    RectOf(answer->gameObject())->SetOffsets(30.f, 20.f, 30.f, 20.f);
    w.answer_text = answer;
}

void BuildEnding(AlbumBookWidget& w, Object* card) {
    Object* ending = Dormant("Ending", card);
    RectOf(ending)->Stretch();
    w.ending_view = ending;
    w.ending_title_text = CardLabel(ending, "EndingTitle", "", {510.f, 100.f}, {960.f, 140.f}, 76.f, true);
    Object* picture = OnCard("Picture", ending, {510.f, 440.f}, {260.f, 390.f});
    w.ending_picture = picture;
    // From 670 to 1080, between the picture, which ends at 635, and the line with the endings
    // found, which starts at 1100.
    Object* text_card = OnCard("TextCard", ending, {510.f, 875.f}, {960.f, 410.f});
    UiStyle::Apply(AddImage(text_card, "", UiStyle::kCream), UiStyle::kCard, UiStyle::kCream);
    Label* body = MakeLabel(text_card, "EndingText", "", 46.f, kPlum);
    RectOf(body->gameObject())->SetOffsets(30.f, 20.f, 30.f, 20.f);
    w.ending_body_text = body;
    w.endings_found_text = CardLabel(ending, "Found", "", {510.f, 1140.f}, {960.f, 80.f}, 42.f, true);
}

void BuildShelf(AlbumBookWidget& w, Object* card) {
    Object* shelf = Dormant("Shelf", card);
    RectOf(shelf)->Stretch();
    w.shelf_view = shelf;
    // Rows are 180 apart and 150 high, with centres at 140, 320 and so on to 1040, so the sixth
    // ends at 1115 of the card's 1200. A seventh would be centred at 1220, off the card: raising
    // kShelfRows needs a tighter spacing here.
    for (int i = 0; i < AlbumBookWidget::kShelfRows; ++i) {
        UiKitFactory::ButtonSpec spec;
        spec.name = "Life" + std::to_string(i);
        spec.style = UiKitFactory::kQuietButtonStyle;
        spec.anchor = {0.f, 1.f};
        spec.position = {510.f, -(140.f + 180.f * static_cast<float>(i))};
        spec.size = {920.f, 150.f};
        spec.font_size = 48.f;
        // Pushed in row order, so an index into shelf_buttons is the row on the screen. The spec
        // sets neither caption nor action; both are left to the widget.
        w.shelf_buttons.push_back(UiKitFactory::MakeButton(shelf, spec));
    }
}

}  // namespace

void AlbumScene::Register(Engine& engine) { engine.RegisterScene(GlobalVariables::album_scene, &AlbumScene::Build); }

bool AlbumScene::Build(Scene&) {
    Object* systems = Dormant("AlbumSystems", nullptr);
    // Tested before any caption is translated or any canvas made. On this way out the scene holds
    // just the dormant systems object, without a widget.
    if (!GlobalSystemsManager::EnsureBooted()) return true;  // "_index" is on its way
    auto* w = systems->AddComponent<AlbumBookWidget>();

    Object* canvas = UiKitFactory::MakeCanvas("Canvas", kCanvasOrder);
    Object* background = UiObject("Background", canvas, {0.5f, 0.5f}, {0.f, 0.f}, {1080.f, 1920.f});
    RectOf(background)->Stretch();
    AddImage(background, "", UiStyle::kCream);
    Label* title = MakeLabel(canvas, "Title", "", 76.f, kPlum);
    title->bold = true;
    RectOf(title->gameObject())->Place({0.5f, 1.f}, {0.f, -100.f}, {1000.f, 140.f});
    w->title_text = title;

    // Placed by its centre: 190 + 600 = 790 below the top edge.
    Object* card =
        UiObject("Card", canvas, {0.5f, 1.f}, {0.f, -(kCardTop + kCardHeight * 0.5f)}, {kCardWidth, kCardHeight});
    UiStyle::Apply(AddImage(card, "", UiStyle::kPanelWhite, true), UiStyle::kPanel, UiStyle::kPanelWhite);
    BuildShelf(*w, card);
    BuildPage(*w, card);
    BuildEnding(*w, card);

    // The click handlers hold a Ref and test it at each click, so a tap that comes after the
    // widget is gone does nothing. Taking the method as a parameter lets one lambda serve all
    // three buttons.
    Ref<AlbumBookWidget> self = w;
    auto call = [self](void (AlbumBookWidget::*fn)()) {
        return [self, fn] {
            if (AlbumBookWidget* b = self.get()) (b->*fn)();
        };
    };
    w->previous_button =
        Button(canvas, "PreviousButton", T("album_previous", "Previous"), UiKitFactory::kSecondaryButtonStyle,
               {-345.f, -kNavigationY}, {330.f, 130.f}, call(&AlbumBookWidget::PreviousClicked));
    w->next_button = Button(canvas, "NextButton", T("album_next", "Next"), UiKitFactory::kButtonStyle,
                            {345.f, -kNavigationY}, {330.f, 130.f}, call(&AlbumBookWidget::NextClicked));
    Label* number = MakeLabel(canvas, "PageNumber", "", 48.f, kPlum);
    number->bold = true;
    // The number spans 150 to each side of the middle and the page buttons start at 180, which
    // leaves a gap of 30.
    RectOf(number->gameObject())->Place({0.5f, 1.f}, {0.f, -kNavigationY}, {300.f, 100.f});
    w->page_number_text = number;
    w->close_button = Button(canvas, "CloseButton", T("album_close", "Close"), UiKitFactory::kPremiumButtonStyle,
                             {0.f, -kCloseY}, {640.f, 140.f}, call(&AlbumBookWidget::CloseClicked));
    w->close_button->MakeBackAction(UiKitFactory::kBackShop);
    // The page buttons answer every tap; the close button leaves once.
    w->previous_button->re_enable_after_click = true;
    w->next_button->re_enable_after_click = true;

    Object* curtain_canvas = UiKitFactory::MakeCanvas("CurtainCanvas", kCurtainCanvasOrder);
    w->curtain = UiKitFactory::MakeCurtain(curtain_canvas, "LoadingScreen");
    // Wakes the widget only now that its views, buttons and curtain are all assigned.
    systems->SetActive(true);
    return true;
}

}  // namespace sprout
