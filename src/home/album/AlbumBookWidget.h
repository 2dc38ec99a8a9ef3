#pragma once
#include <optional>
#include <string>
#include <vector>

#include "foundation/LifeAlbum.h"
#include "foundation/catalogue/PlaceablesDataSet.h"
#include "home/HomeLayout.h"
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/LoadingScreenWidget.h"

namespace sprout {

// The album screen: the shelf of finished lives, a life's birthday pages (end meters, the answer
// that moved them most, the gift chosen, the room at that age as a small picture) and its closing
// page (who the child grew up to be, and how many endings are found). What it opens on comes from
// LifeAlbum::request: after the last birthday, the life just ended, whose close button starts the
// new life; from the home screen, the shelf, whose close button goes home.
class AlbumBookWidget : public Behaviour<AlbumBookWidget> {
  public:
    static constexpr int kShelfRows = 6;

    Ref<Label> title_text;
    Ref<Label> page_number_text;
    Ref<Object> shelf_view;
    std::vector<Ref<GenericButton>> shelf_buttons;
    Ref<Object> page_view;
    Ref<Label> brain_text, heart_text, moral_text;
    Ref<Image> brain_fill, heart_fill, moral_fill;
    Ref<Object> hard_year_badge;
    Ref<Label> answer_text;
    Ref<Image> gift_picture;
    Ref<Label> gift_name_text;
    Ref<Object> room_picture;  // the room is drawn into it page by page
    Ref<Object> ending_view;
    Ref<Label> ending_title_text, ending_body_text, endings_found_text;
    Ref<Object> ending_picture;  // the grown child in the last year's clothes
    Ref<GenericButton> previous_button, next_button, close_button;
    Ref<LoadingScreenWidget> curtain;

    void Start() override;

    void ShowShelf(int shelf_page);
    void OpenLife(int life);
    // Page `index` of the open life: 0 to pages - 1 are the birthdays, `pages` the closing page.
    void ShowPage(int index);
    void PreviousClicked();
    void NextClicked();
    void CloseClicked();

    int OpenLifeIndex() const { return life_; }
    int PageIndex() const { return page_; }

    void ForEachRef(RefVisitor& refs) override;

  private:
    const AlbumLife* Life() const;
    void ShowNavigation(int index, int count);
    void DrawRoom(const AlbumPage& page);
    void DrawChild(Object* frame, glm::vec2 at, float height, int age, PlaceableObjectID outfit, PlaceableObjectID hat);
    const PlaceableDefinition* Decoration(PlaceableObjectID id) const;
    void Leave(std::string scene);

    int life_ = -1;  // -1: the shelf is up
    int page_ = 0;
    int shelf_page_ = 0;
    bool starts_new_life_ = false;
    bool leaving_ = false;
    std::optional<HomeLayout> layout_;
    std::optional<PlaceablesDataSet> decorations_;
};

}  // namespace sprout
