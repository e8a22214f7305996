// Opening files for reading, whole-file reads and safe whole-file writes. Every
// read opens through OpenRegularFile, so a FIFO, device or folder in a file's
// place is refused at once instead of blocking the program. A safe write goes
// to a unique temporary file in the same folder (mkstemp), checks every write
// and the close, syncs, then renames over the target, so a failure leaves the
// old file whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Opens `path` with `flags` (O_RDONLY or O_RDWR, O_CREAT with `mode`;
// close-on-exec is added) without waiting on a FIFO or device, and keeps the
// descriptor only when it names a regular file; it then blocks as usual. -1
// otherwise, with errno set (EISDIR for a folder, EINVAL for any other kind).
int OpenRegularFile(const std::string& path, int flags, unsigned mode = 0600);
// The same as a C stream for reading ("rb"); null with errno set.
std::FILE* OpenRegularFileStream(const std::string& path);
// Reads up to `size` bytes at `offset` (pread, retried until the end of the
// file); the number read, or -1 with errno set.
std::int64_t ReadAt(int fd, std::uint64_t offset, void* out, std::size_t size);
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);
std::optional<std::string> ReadFileText(const std::string& path);
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool FileExists(const std::string& path);  // any kind of file or folder
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);

}  // namespace platform
