// Whole-file reads and safe whole-file writes. A safe write goes to a unique
// temporary file in the same folder (mkstemp), checks every write and the close,
// syncs, then renames over the target, so a failure leaves the old file whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);
std::optional<std::string> ReadFileText(const std::string& path);
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool FileExists(const std::string& path);  // any kind of file or folder
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);

}  // namespace platform
