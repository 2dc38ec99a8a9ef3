#pragma once
// Pictures and places for the SDL back end: colours, the boxes a picture lands in, the part of a
// picture that is kept and the part that shows, and the places a changed frame repaints. Plain
// functions over SDL's types, used by the SDL back end's files (SdlRendererImpl.h).
#include <SDL.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/SdlTextureCache.h"

namespace sprout::sdl {

// A colour channel (0..1, clamped) as a byte, and a colour as SDL's.
Uint8 Byte(float v);
SDL_Color ToSdl(glm::vec4 c);

// The box with each edge on a whole pixel (the software renderer showed seams between tiles).
SDL_FRect SnapEdges(const SDL_FRect& r);

// Tints a texture by a colour, alpha included.
void SetTint(SDL_Texture* t, glm::vec4 c);
// The tint, and the blend mode to draw with: a fully opaque picture drawn without fading is
// copied, not blended (the software renderer's copy costs a fraction of its blend, scaled or not,
// and gives the same pixels).
void SetTint(SDL_Texture* t, glm::vec4 c, bool opaque);

// Point on the edge of the unit square in direction `deg` (0 = up, clockwise).
glm::vec2 SquareEdge(float deg);

// A colour as one number, for cache keys.
uint32_t ColourKey(glm::vec4 c);

// The box around `r` turned by `deg` degrees clockwise about the point `c`.
SDL_FRect RotatedBounds(const SDL_FRect& r, glm::vec2 c, float deg);

// The part of a 32-bit picture inside its fully transparent margins (at least one texel): a
// character's face layer is a small part of its canvas, and what is not kept is neither held nor
// blended.
SDL_Rect OpaquePart(SDL_Surface* s);
// Whether every texel of `part` of the picture is fully opaque (a picture without alpha is).
bool AllOpaque(SDL_Surface* s, const SDL_Rect& part);

// Where the kept texels of `t` land when the whole picture is drawn over `box`, mirrored as
// the picture is.
SDL_FRect ContentBox(const Tex& t, const SDL_FRect& box, bool flip_x = false, bool flip_y = false);

// Adds the part of `r` inside `output` to the places to paint: places that overlap or nearly
// touch become one, and past a handful they all become one box.
void AddRegion(std::vector<SDL_Rect>& regions, const SDL_Rect& r, const SDL_Rect& output);

// The part of a picture drawn over `dst` that shows in an out_w x out_h output: `src` becomes
// the texels that cover it and `dst` their box (whole pixels). The software renderer scales a
// picture that reaches past the output whole before it cuts it: a close-up's background, many
// times the window, would cost its full size in time and memory every frame. False when the
// whole picture shows (or none of it).
bool CropToOutput(const Tex& t, SDL_FRect& dst, SDL_Rect& src, int out_w, int out_h);
// The same for the part of the picture `src` (w 0: all of it) drawn over `dst` that shows inside
// `area`: `src` and `dst` become those texels and their box (unchanged when all of it shows).
// False when none of it shows.
bool CropToArea(const Tex& t, SDL_FRect& dst, SDL_Rect& src, const SDL_Rect& area);

// The size an SVG file gives itself (its width and height, else its viewBox) as SDL_image
// rasterises it at its own size; zero when the opening tag does not say.
glm::vec2 SvgSize(const std::string& file);

}  // namespace sprout::sdl
