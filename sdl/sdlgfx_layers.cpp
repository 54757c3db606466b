// Drawing of background layers and sprites into the composition surface,
// on the render thread. The tile and sprite drawing is not in yet: layers
// and sprites are composed as nothing, drawing layers of modules are.
#include "sdlgfx.h"

void SDLGFX::drawBg(bg_t *bg) {}

void SDLGFX::drawSprite(sprite_t *s) {}
