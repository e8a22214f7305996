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

// ---- Ranges over the generator ---------------------------------------------

// A whole number from a to b; a when the range is empty (a == b + 1).
int RandomInt(int a, int b);
// A real number from a to b, b included.
double RandomDouble(double a, double b);
