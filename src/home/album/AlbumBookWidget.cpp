/*
 * Shows the life album as a shelf of lives, the pages of one life and its closing page. Start
 * takes the pending request and opens a life or the shelf; after that the buttons move through
 * ShowShelf, OpenLife and ShowPage. life_ is the shared switch: negative means the shelf is
 * showing, otherwise it is an index into the live album's lives, and the previous, next and close
 * buttons act on it. Pictures are rebuilt from UI objects for each page, using the room layout and
 * decoration catalogue loaded in Start. Leave ends the visit by loading another scene.
 */
#include "home/album/AlbumBookWidget.h"

#include <algorithm>
#include <utility>

#include "foundation/GlobalVariables.h"
#include "foundation/catalogue/PlaceablesDataSetLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/UiKitFactory.h"

namespace sprout {
namespace {

std::string T(const char* key, const char* text) { return GlobalSystemsManager::Translate(key, text); }

// Replaces every occurrence of the tag. The search resumes after the inserted value, so a value
// that itself contains the tag is not expanded again. The tag must not be empty.
std::string Replace(std::string text, std::string_view tag, const std::string& value) {
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size()))
        text.replace(at, tag.size(), value);
    return text;
}

std::string AgeTitle(int age) {
    if (age == 0) return T("album_age_0", "The first year");
    if (age == 1) return T("album_age_1", "Age 1");
    return Replace(T("album_age", "Age {n}"), "{n}", std::to_string(age));
}

// The upper ages are inclusive: 4 is still "baby", 5 is "pre_teen", 16 is "young_adult". The
// result becomes part of art paths such as "characters/child_teen.svg", so it has to match the
// file names.
const char* BandOf(int age) {
    if (age <= 4) return "baby";
    if (age <= 9) return "pre_teen";
    if (age <= 15) return "teen";
    return "young_adult";
}

// Where hats and hair sit on each band's art (512 x 768): the head pivot and the scale of a
// 256 x 256 hat there, as the art draws its heads (tools/art/characters.py).
struct HeadPivot {
    // x and y are in pixels of the band's art, with y counted down from its top edge.
    float x, y, scale;
};
HeadPivot HeadPivotOf(const std::string& band) {
    if (band == "baby") return {256.f, 346.9f, 1.054f};
    if (band == "pre_teen") return {256.f, 254.1f, 0.911f};
    if (band == "teen") return {256.f, 162.7f, 0.839f};
    return {256.f, 95.4f, 0.786f};
}

// The room picture's canvas: the 1080 x 1920 room, drawn into the frame at its scale.
constexpr float kRoomWidth = 1080.f;
// 168.75 room units per world unit; layout sizes are in world units, while places in the picture
// are in room units.
constexpr float kWorldToRoom = 1080.f / 6.4f;  // the room is 6.4 world units wide
constexpr float kWallBottom = 1240.f;
constexpr int kWallColumns = 4, kWallRows = 5;
constexpr float kGiftSize = 0.9f;  // world units, as a gift stands on the floor

// The number is rounded to the nearest whole, but the bar keeps the exact value: 72.6 reads "73"
// and fills 0.726. Values are on a scale of 0 to 100.
void SetMeter(const Ref<Label>& label, const Ref<Image>& fill, float value) {
    if (Label* l = label.get()) l->SetText(std::to_string(static_cast<int>(value + 0.5f)));
    if (Image* f = fill.get()) f->SetFillAmount(value / 100.f);
}

void Show(const Ref<Object>& o, bool shown) {
    if (Object* p = o.get()) p->SetActive(shown);
}

// A shown button is also enabled again, so one that was left disabled answers the next tap.
void SetButton(const Ref<GenericButton>& b, bool shown) {
    if (GenericButton* button = b.get()) {
        button->gameObject()->SetActive(shown);
        if (shown) button->enableButton(true);
    }
}

}  // namespace

void AlbumBookWidget::Start() {
    std::string error;
    layout_ = HomeLayout::LoadShipped(&error);
    if (!layout_) Log::Errorf("album: the room layout cannot be read ({}); pages show no room", error);
    decorations_ = PlaceablesDataSetLoader::LoadDecorations(&error);
    // Taking the request puts a default one back, so the next opening of the album does not repeat
    // this one.
    const AlbumRequest request = std::exchange(LifeAlbum::request, AlbumRequest{});
    starts_new_life_ = request.starts_new_life;
    const LifeAlbum* album = LifeAlbum::Live();
    const int lives = album ? static_cast<int>(album->book().lives.size()) : 0;
    // The requested index is checked against the lives present now; one out of range opens the
    // newest lives on the shelf instead.
    if (request.life >= 0 && request.life < lives)
        OpenLife(request.life);
    else
        ShowShelf(0);
}

// Looks the life up afresh on each call. Null when there is no live album, when the shelf is
// showing, or when the index is past the end. The pointer belongs to the album's book and should
// not be kept.
const AlbumLife* AlbumBookWidget::Life() const {
    const LifeAlbum* album = LifeAlbum::Live();
    if (!album || life_ < 0 || life_ >= static_cast<int>(album->book().lives.size())) return nullptr;
    return &album->book().lives[life_];
}

// index counts from 0: index 0 of 3 reads "1 / 3" and hides the previous button. A single page
// shows no number. life_ must be set before the call, since the close button's caption depends on
// it.
void AlbumBookWidget::ShowNavigation(int index, int count) {
    SetButton(previous_button, index > 0);
    SetButton(next_button, index + 1 < count);
    if (Label* l = page_number_text.get())
        l->SetText(count > 1 ? std::to_string(index + 1) + " / " + std::to_string(count) : "");
    if (GenericButton* b = close_button.get()) {
        b->gameObject()->SetActive(true);
        b->enableButton(true);
        const bool new_life = starts_new_life_ && life_ >= 0;
        if (Label* caption = b->button_text.get())
            caption->SetText(new_life ? T("album_new_life", "Start a new life") : T("album_close", "Close"));
    }
}

// Clearing life_ first turns the navigation buttons and the close caption over to the shelf. The
// page number is clamped, so callers may pass one before the first or after the last.
void AlbumBookWidget::ShowShelf(int shelf_page) {
    life_ = -1;
    const LifeAlbum* album = LifeAlbum::Live();
    const int lives = album ? static_cast<int>(album->book().lives.size()) : 0;
    // Rounds up so a partly filled page counts, and keeps one page when there are no lives, which
    // gives the clamp below a valid range.
    const int pages = std::max(1, (lives + kShelfRows - 1) / kShelfRows);
    shelf_page_ = std::clamp(shelf_page, 0, pages - 1);
    Show(shelf_view, true);
    Show(page_view, false);
    Show(ending_view, false);
    if (Label* l = title_text.get()) l->SetText(T("album_shelf_title", "Albums"));
    // Newest first.
    for (int row = 0; row < static_cast<int>(shelf_buttons.size()); ++row) {
        // With 7 lives, the first row of page 0 is index 6, captioned "Life 7". The index goes
        // negative once the lives run out, and those rows are hidden.
        const int life = lives - 1 - (shelf_page_ * kShelfRows + row);
        GenericButton* b = shelf_buttons[row].get();
        if (!b) continue;
        if (life < 0) {
            b->gameObject()->SetActive(false);
            continue;
        }
        // album cannot be null here: without one, lives is 0 and each row has already been
        // skipped.
        const AlbumLife& l = album->book().lives[life];
        std::string caption = Replace(T("album_life", "Life {n}"), "{n}", std::to_string(life + 1));
        if (const AlbumEnding* e = AlbumEndings::Shipped().Find(l.ending))
            caption += ": " + GlobalSystemsManager::Translate(e->title_key, e->title);
        // The button's callback holds a Ref and checks it, so a tap after this widget is gone does
        // nothing. The life is captured by index, not by pointer, and is looked up again on
        // opening.
        Ref<AlbumBookWidget> self = this;
        b->gameObject()->SetActive(true);
        b->SetUp(
            caption, "", nullptr,
            [self, life] {
                if (AlbumBookWidget* w = self.get()) w->OpenLife(life);
            },
            true);
    }
    ShowNavigation(shelf_page_, pages);
}

// An index that matches no life falls back to the shelf, which also resets life_ to -1.
void AlbumBookWidget::OpenLife(int life) {
    life_ = life;
    if (!Life()) {
        ShowShelf(0);
        return;
    }
    ShowPage(0);
}

void AlbumBookWidget::ShowPage(int index) {
    const AlbumLife* life = Life();
    if (!life) return;
    // One more than the stored pages, for the closing page. A life with 3 pages has indices 0 to
    // 3, and 3 is the ending, which has no entry in pages.
    const int count = static_cast<int>(life->pages.size()) + 1;
    page_ = std::clamp(index, 0, count - 1);
    Show(shelf_view, false);
    ShowNavigation(page_, count);
    if (page_ == count - 1) {
        // The closing page: who the child grew up to be.
        Show(page_view, false);
        Show(ending_view, true);
        const AlbumEndings& endings = AlbumEndings::Shipped();
        const AlbumEnding* e = endings.Find(life->ending);
        if (Label* l = title_text.get()) l->SetText(T("album_ending_caption", "Who they grew up to be"));
        if (Label* l = ending_title_text.get())
            l->SetText(e ? GlobalSystemsManager::Translate(e->title_key, e->title) : "");
        if (Label* l = ending_body_text.get())
            l->SetText(e ? GlobalSystemsManager::Translate(e->text_key, e->text) : "");
        const LifeAlbum* album = LifeAlbum::Live();
        const size_t found = album ? album->book().endings_found.size() : 0;
        if (Label* l = endings_found_text.get())
            l->SetText(Replace(Replace(T("album_endings_found", "You have found {found} of {total} endings"), "{found}",
                                       std::to_string(found)),
                               "{total}", std::to_string(endings.endings.size())));
        if (Object* frame = ending_picture.get()) {
            // The frame is emptied first, or the new picture would be stacked on the one from an
            // earlier visit.
            for (Object* c : frame->Children()) Object::Destroy(c);
            const AlbumPage& last = life->pages.back();
            const glm::vec2 size = UiKitFactory::RectOf(frame)->size_delta;
            // An ending without a picture, or one not found, shows the child drawn as a grown-up.
            // Raising the age to at least 16 selects the "young_adult" art even if the last page
            // is from a younger year; the outfit and hat are those of that page.
            if (e && !e->picture.empty())
                UiKitFactory::AddImage(UiKitFactory::UiObject("Picture", frame, {0.5f, 0.5f}, {0.f, 0.f}, size),
                                       e->picture, glm::vec4(1.f));
            else
                DrawChild(frame, {size.x * 0.5f, size.y}, size.y, std::max(16, last.age), last.outfit, last.hat);
        }
        return;
    }
    Show(page_view, true);
    Show(ending_view, false);
    // page_ is a valid index here, because the closing page returned above.
    const AlbumPage& page = life->pages[page_];
    if (Label* l = title_text.get()) l->SetText(AgeTitle(page.age));
    SetMeter(brain_text, brain_fill, page.brain);
    SetMeter(heart_text, heart_fill, page.heart);
    SetMeter(moral_text, moral_fill, page.moral);
    Show(hard_year_badge, LifeShape::HardYear(page));
    if (Label* l = answer_text.get())
        l->SetText(page.answer_key.empty() ? "-" : GlobalSystemsManager::Translate(page.answer_key, page.answer_text));
    // An offer equal to a default GiftGroup counts as none. This separates a year in which a gift
    // was offered but not chosen from a year without an offer.
    const bool offered = page.gift_offer != GiftGroup{};
    if (Image* g = gift_picture.get()) {
        g->sprite = page.gift == GiftID::NONE ? "" : "gifts/" + ToString(page.gift) + ".svg";
        g->gameObject()->SetActive(page.gift != GiftID::NONE);
    }
    if (Label* l = gift_name_text.get()) {
        if (page.gift != GiftID::NONE)
            l->SetText(GlobalSystemsManager::Translate("gift_" + ToString(page.gift), ToString(page.gift)));
        else
            l->SetText(offered ? T("album_no_gift", "No gift chosen")
                               : T("album_no_gift_offered", "No gift this year"));
    }
    DrawRoom(page);
}

// Searches shelf by shelf. Null when the catalogue could not be loaded or does not list the id, so
// callers must check. The definition stays owned by decorations_.
const PlaceableDefinition* AlbumBookWidget::Decoration(PlaceableObjectID id) const {
    if (!decorations_) return nullptr;
    for (const auto& shelf : decorations_->placeables_list)
        for (const auto& def : shelf.placeables)
            if (def && def->object_id == id) return def.get();
    return nullptr;
}

// at is the point between the feet, measured right and down from the frame's top-left corner, in
// the frame's own units. The body, outfit and face depend on the age band, so the outfit needs art
// for that band.
void AlbumBookWidget::DrawChild(Object* frame, glm::vec2 at, float height, int age, PlaceableObjectID outfit,
                                PlaceableObjectID hat) {
    // The child's art, its clothes and its happy face share one 512 x 768 canvas, feet at the
    // bottom centre: stacked, they dress the child. Hair and hats (256 x 256) sit with their
    // bottom centre on the head pivot of the band's art, at its scale.
    const glm::vec2 size{height * 512.f / 768.f, height};
    // UI y grows upwards while at.y grows downwards, hence the sign. At full scale, feet at 1800
    // and a height of 620 put the centre at -1490.
    const glm::vec2 centre{at.x, -(at.y - height * 0.5f)};
    const std::string band = BandOf(age);
    std::vector<std::string> layers = {"characters/child_" + band + ".svg"};
    if (outfit != PlaceableObjectID::NONE) layers.push_back("items/" + ToString(outfit) + "." + band + ".svg");
    layers.push_back("characters/child_" + band + ".happy.svg");
    Object* child = UiKitFactory::UiObject("Child", frame, {0.f, 1.f}, centre, size);
    for (size_t i = 0; i < layers.size(); ++i)
        UiKitFactory::AddImage(
            UiKitFactory::UiObject("Layer" + std::to_string(i), child, {0.5f, 0.5f}, {0.f, 0.f}, size), layers[i],
            glm::vec4(1.f));
    const HeadPivot pivot = HeadPivotOf(band);
    const float unit = height / 768.f, side = 256.f * pivot.scale * unit;
    // Offset from the centre of the child's canvas to the centre of the hat picture; half the side
    // is added because the hat's bottom edge sits on the pivot. For "baby" at height 768: side
    // 269.8, so y is 37.1 + 134.9 = 172.
    const glm::vec2 head{(pivot.x - 256.f) * unit, (384.f - pivot.y) * unit + side * 0.5f};
    // A hat is recognised by its id's name; an id without the "HAT_" prefix, including NONE,
    // leaves the child with the default hair.
    const bool wears_hat = ToString(hat).rfind("HAT_", 0) == 0;
    std::vector<std::string> tops;
    // A hat replaces the hair, except the fez, which is drawn over it.
    if (!wears_hat || hat == PlaceableObjectID::HAT_FEZ) tops.push_back("items/HAIR_DEFAULT.svg");
    if (wears_hat) tops.push_back("items/" + ToString(hat) + ".svg");
    for (size_t i = 0; i < tops.size(); ++i)
        UiKitFactory::AddImage(
            UiKitFactory::UiObject("Top" + std::to_string(i), child, {0.5f, 0.5f}, head, {side, side}), tops[i],
            glm::vec4(1.f));
}

// Later pictures cover earlier ones, so the order is background, wall tiles, furniture, gifts,
// then the child.
void AlbumBookWidget::DrawRoom(const AlbumPage& page) {
    Object* frame = room_picture.get();
    if (!frame) return;
    for (Object* c : frame->Children()) Object::Destroy(c);
    const glm::vec2 size = UiKitFactory::RectOf(frame)->size_delta;
    // Frame units per room unit, taken from the width alone; the frame should have the room's 1080
    // to 1920 proportions for the picture to fit its height.
    const float s = size.x / kRoomWidth;
    // Pictures are placed by their centre, from the frame's top-left corner, in room units.
    auto place = [&](std::string name, const std::string& art, glm::vec2 centre, glm::vec2 extent) {
        if (art.empty()) return;
        Object* o =
            UiKitFactory::UiObject(std::move(name), frame, {0.f, 1.f}, {centre.x * s, -centre.y * s}, extent * s);
        UiKitFactory::AddImage(o, art, glm::vec4(1.f));
    };
    place("Background", "backgrounds/baby_room.svg", {540.f, 960.f}, {1080.f, 1920.f});
    // A category with nothing stored shows its default, as the room does (a first year ends
    // before the room's first visit has stored them).
    std::vector<PlaceableObjectID> items = page.items;
    if (decorations_)
        for (const auto& shelf : decorations_->placeables_list) {
            // A shelf without a default adds nothing, so its category may stay empty in the
            // picture.
            if (!shelf.default_placeable) continue;
            const bool stored = std::any_of(items.begin(), items.end(), [&](PlaceableObjectID id) {
                const PlaceableDefinition* def = Decoration(id);
                return def && def->object_category == shelf.default_placeable->object_category;
            });
            // items is a local copy, so the defaults are drawn but never written into the album's
            // page.
            if (!stored) items.push_back(shelf.default_placeable->object_id);
        }
    // Used when no wallpaper is found, for example without a catalogue. If several are listed, the
    // last one with a sprite wins.
    std::string wallpaper = "items/WALLPAPER_NORMAL.svg";
    for (PlaceableObjectID id : items)
        if (const PlaceableDefinition* def = Decoration(id);
            def && def->object_category == PlaceableObjectCategory::WALLPAPER && !def->sprite.empty())
            wallpaper = def->sprite;
    // Each tile is 270 x 248 room units; 4 columns by 5 rows cover the full width down to the
    // wall's bottom edge at 1240.
    const float tile_w = kRoomWidth / kWallColumns, tile_h = kWallBottom / kWallRows;
    for (int r = 0; r < kWallRows; ++r)
        for (int c = 0; c < kWallColumns; ++c)
            place("Wall" + std::to_string(r * kWallColumns + c), wallpaper,
                  {tile_w * (static_cast<float>(c) + 0.5f), tile_h * (static_cast<float>(r) + 0.5f)}, {tile_w, tile_h});
    if (layout_) {
        // Sorted in a copy, so the layout keeps its own order. Slots with a lower order are drawn
        // first and lie behind; equal ones keep the layout's sequence.
        std::vector<HomeLayout::Slot> slots = layout_->slots;
        std::stable_sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
        for (const HomeLayout::Slot& slot : slots)
            for (PlaceableObjectID id : items) {
                const PlaceableDefinition* def = Decoration(id);
                if (!def || def->object_category != slot.category) continue;
                // The floor point is the middle of the item's bottom edge, so the centre is raised
                // by half its size. A slot of size 2 draws 337.5 units wide, with its centre
                // 168.75 above the floor point.
                const float w = slot.size * kWorldToRoom;
                place("Item_" + ToString(id), def->sprite, {slot.floor_point.x, slot.floor_point.y - w * 0.5f}, {w, w});
            }
        int n = 0;
        for (const auto& member : Members<GiftID>()) {
            if (member.value == GiftID::NONE) continue;
            // Counted before the check for presence, so each gift keeps the same place whichever
            // others are in the room. Adding or reordering GiftID members shifts the places.
            const int index = n++;
            if (std::find(page.room_gifts.begin(), page.room_gifts.end(), member.value) == page.room_gifts.end())
                continue;
            const glm::vec2 at = layout_->gift_places.At(index);
            const float w = kGiftSize * kWorldToRoom;
            place("Gift_" + ToString(member.value), "gifts/" + ToString(member.value) + ".svg", {at.x, at.y - w * 0.5f},
                  {w, w});
        }
    }
    // The child stands in front of the bed, sized for its age band by its own art.
    DrawChild(frame, {560.f * s, 1800.f * s}, 620.f * s, page.age, page.outfit, page.hat);
}

// Stepping past either end is harmless, since ShowShelf and ShowPage clamp the number they are
// given.
void AlbumBookWidget::PreviousClicked() {
    if (life_ < 0)
        ShowShelf(shelf_page_ - 1);
    else
        ShowPage(page_ - 1);
}

void AlbumBookWidget::NextClicked() {
    if (life_ < 0)
        ShowShelf(shelf_page_ + 1);
    else
        ShowPage(page_ + 1);
}

// Before a new life, closing goes straight to the first level from any view. Otherwise a page
// closes to the shelf page it was opened from, and the shelf closes to the home scene.
void AlbumBookWidget::CloseClicked() {
    if (starts_new_life_) {
        // The new life is saved already; its first level waits behind this album.
        Leave(GlobalVariables::LevelSceneName(0));
        return;
    }
    if (life_ >= 0) {
        ShowShelf(shelf_page_);
        return;
    }
    Leave(GlobalVariables::home_scene);
}

void AlbumBookWidget::Leave(std::string scene) {
    // Only the first call counts, so a second tap while the curtain closes cannot start another
    // load.
    if (leaving_) return;
    leaving_ = true;
    LoadingScreenWidget* c = curtain.get();
    if (!c) {
        Engine::Current().LoadScene(scene);
        return;
    }
    // The scene changes only once the curtain reports that it covers the screen. The callback
    // holds its own copy of the name and does not touch this widget.
    c->OpenLoadingScreen([scene](bool covered) {
        if (covered) Engine::Current().LoadScene(scene);
    });
}

void AlbumBookWidget::ForEachRef(RefVisitor& refs) {
    refs(title_text, page_number_text, shelf_view, page_view, brain_text, heart_text, moral_text, brain_fill,
         heart_fill, moral_fill, hard_year_badge, answer_text, gift_picture, gift_name_text, room_picture, ending_view,
         ending_title_text, ending_body_text, endings_found_text, ending_picture, previous_button, next_button,
         close_button, curtain);
    for (auto& b : shelf_buttons) refs(b);
}

}  // namespace sprout
