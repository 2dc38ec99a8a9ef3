#pragma once

namespace sprout {

class Engine;
class Scene;

// Builds the album scene "album" (portrait, touch first):
//
//   AlbumSystems   [AlbumBookWidget]
//   Canvas         Background, Title,
//                  Card / Shelf (Life0..Life5 buttons)
//                       / Page (RoomFrame / Room, Meters / Brain|Heart|Moral (Icon, Track / Fill,
//                               Value), HardYear, GiftCaption, Gift, GiftName, AnswerCaption, Answer)
//                       / Ending (EndingTitle, Picture, EndingText, Found)
//                  PreviousButton, PageNumber, NextButton, CloseButton
//   CurtainCanvas / LoadingScreen
class AlbumScene {
  public:
    static void Register(Engine& engine);
    static bool Build(Scene& scene);
};

}  // namespace sprout
