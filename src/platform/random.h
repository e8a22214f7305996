// The 15-bit random generator the program's maths expects (results 0..32767,
// divided by 32767 where a fraction is wanted). Seeded from the clock at start;
// tests seed it to get repeatable sequences. Not thread-safe: UI thread only.
#pragma once

namespace platform {

constexpr int kRandMax = 32767;

void SeedRandom(unsigned seed);
// The next value, 0..kRandMax.
int Rand15();

}  // namespace platform
