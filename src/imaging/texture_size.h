// The one size T that every texture of the view has: the card's largest
// texture size, halved as often as the video setting asks, at most 2048. The
// three square textures are T x T, the text texture T x 64. A card below one
// atlas cell (128) cannot hold the view's textures.
#pragma once

inline constexpr int kTextureSizeCap = 2048;
inline constexpr int kTextTextureHeight = 64;
inline constexpr int kSmallestTextureSize = 128;

// T from GL_MAX_TEXTURE_SIZE. With `shift_on` the size is shifted right by
// `shift_count` bits (the count taken modulo 32), but never below the
// smallest usable size when the card has it, so a large count cannot leave
// the view without textures. 0 when the card is below the smallest size.
int ChooseTextureSize(int max_texture_size, bool shift_on, int shift_count);
