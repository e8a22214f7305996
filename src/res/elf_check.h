// A check of a shared library's bytes before the system loader maps it. The
// loader trusts the file's headers: a truncated or damaged library can make it
// read past the file or through a bad table and fault. This check refuses such
// a file: every load segment inside the file, one dynamic section inside a
// segment, and the tables the loader walks (hashes, symbols, strings, version
// records, relocations, start-up pointers) inside the mapped image. Damage to
// the code itself cannot be seen from the headers and is not caught here.
#pragma once

#include <cstdint>
#include <span>

namespace res {

bool ElfModuleLooksSound(std::span<const std::uint8_t> file);

}  // namespace res
