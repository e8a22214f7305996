// Shows a finished frame. With video sync on, GL finishes its work before and
// after the swap, so every frame waits for the card.
#pragma once

class wxGLCanvas;

void SwapGlBuffers(wxGLCanvas& canvas, bool video_sync);
