#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/Identifiers.h"

namespace sprout {

class Engine;
class PlaceablesDataSet;
class Scene;

// The home scene "baby_room": the child's room (BabyRoomManager) with a slot per category and
// a place per gift, the menu (HomeScreenManager), the room and clothes shops
// (ItemsSelectionWidget), the options menu, the coins-for-video offer and the curtain.
//
//   HomeSystems   [HomeScreenManager]
//   Room          [BabyRoomManager]
//     View        (slides for the touch turn) Background, Wall [WallSurface], Slot_<CATEGORY>
//                 [PlacebleObjectProcessor] with one object per item, Gifts [GiftObjectProcessor],
//                 PurchaseEffect, close-up cameras
//     Pivot, Turn [TouchInteractionWidget, RoomTurnView], DefaultCamera, FocusCamera,
//     GiftCamera (Center), CharacterDisplay [CharacterDisplayWidget] (its own camera)
//   HomeCanvas    HomeScreen (the menu), BannerLayout, RoomShop, ClothesShop, OptionsMenu, CoinOffer
//   CurtainCanvas LoadingScreen
class HomeScene {
  public:
    static constexpr const char* kName = "baby_room";

    static void Register(Engine& engine);
    static bool Build(Scene& scene);

    // Catalogues to build from instead of content/catalogues (tests); null clears.
    static void UseCatalogues(std::shared_ptr<PlaceablesDataSet> decorations, std::shared_ptr<PlaceablesDataSet> skins);

    // The display names of a catalogue file's items ("display_name" of each item).
    static std::unordered_map<PlaceableObjectID, std::string> ReadDisplayNames(const std::string& path);
};

}  // namespace sprout
