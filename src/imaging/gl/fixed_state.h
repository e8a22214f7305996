// The fixed state the view's GL context keeps for its whole life: the clear
// colour, depth test, one directional light with colour material, back-face
// culling of clockwise fronts, normalising, and the blend function (blending
// itself stays off; the drawing turns it on where it needs it). Needs the
// context current.
#pragma once

void ApplyFixedGlState();
// GL_MAX_TEXTURE_SIZE of the current context; 0 when it does not answer.
int QueryMaxTextureSize();
