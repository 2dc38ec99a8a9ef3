#include "platform/render/SpriteRenderer.h"

// Plain data; the renderers read it through the draw list.
