#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace sprout {

class Component;
class Engine;
class Object;

// What the camera shows: the world point at the canvas centre and half the visible height.
struct CameraView {
    glm::vec2 center{0.f};
    float ortho_size = 5.f;
    static CameraView Current();  // the camera brain's state, or the default view
    glm::vec2 WorldToCanvas(glm::vec2 world) const;
    glm::vec2 CanvasToWorld(glm::vec2 canvas) const;
    float UnitsPerWorld() const;  // canvas units per world unit
};

struct DrawItem {
    enum class Kind { Sprite, Image, Label };
    Kind kind = Kind::Image;
    const Component* component = nullptr;  // SpriteRenderer, Image or Label
    Rect rect;                             // canvas units
    float angle = 0.f;                     // degrees counter-clockwise (world sprites)
    glm::vec2 pivot{0.5f};                 // rotation centre, fraction of rect
    bool flip_x = false, flip_y = false;
    // World sprites: where the picture stands in the world, its pivot point and its size in
    // world units, the same wherever the camera looks (rect follows from them and the camera).
    glm::vec2 world_at{0.f}, world_size{0.f};
};

// Everything to draw this frame, back to front: the world layer (sorting_order, then
// hierarchy order), then each canvas's images and labels in hierarchy order.
void BuildDrawList(const Engine& engine, std::vector<DrawItem>& out);

// A picture a subtree may show later, and the box it would be drawn in now (canvas units).
struct ArtAhead {
    const std::string* path = nullptr;  // points into the component; valid while the subtree lives
    Rect rect;
    bool preserve_aspect = false;  // an image fitting the picture's own aspect inside the rect
    bool whole = false;            // a pie over the picture: held with its margins
};

// Every picture of `root` and all below it, shown or not (inactive objects, disabled
// components, a sprite's alternates): a world sprite in the box it takes at the current camera,
// an image in its rect, a window closed to nothing as it stands open. Used to prepare art
// before it shows (Renderer::ReadyAhead).
void CollectArtAhead(const Object& root, std::vector<ArtAhead>& out);

}  // namespace sprout
