// Build step: renders the app icon's SVG to a square PNG of the given size with SDL_image's
// rasteriser, the one the game draws its own art with.
// usage: render_icon IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icon IN.svg SIZE OUT.png\n");
        return 2;
    }
    char* end = nullptr;
    long size = std::strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || size < 16 || size > 4096) {
        std::fprintf(stderr, "render_icon: SIZE must be a whole number from 16 to 4096, not \"%s\"\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "render_icon: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    const int px = static_cast<int>(size);
    SDL_Surface* image = IMG_LoadSizedSVG_RW(in, px, px);
    SDL_RWclose(in);
    if (!image || image->w != px || image->h != px) {
        std::fprintf(stderr, "render_icon: %s is not a square SVG picture: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    int rc = IMG_SavePNG(image, argv[3]) == 0 ? 0 : 1;
    if (rc != 0) std::fprintf(stderr, "render_icon: cannot write %s: %s\n", argv[3], IMG_GetError());
    SDL_FreeSurface(image);
    return rc;
}
