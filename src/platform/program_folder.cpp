// The program folder from /proc/self/exe, read once; tests may point it elsewhere.
#include "platform/program_folder.h"

#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

std::mutex g_mutex;
std::string g_override;

std::string ReadExeFolder() {
  std::string buf(256, '\0');
  while (true) {
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return "./";
    if (static_cast<std::size_t>(n) < buf.size()) {
      buf.resize(static_cast<std::size_t>(n));
      break;
    }
    buf.resize(buf.size() * 2);  // possibly cut short: try again with more room
  }
  const std::size_t slash = buf.rfind('/');
  if (slash == std::string::npos) return "./";
  return buf.substr(0, slash + 1);
}

}  // namespace

std::string ProgramFolder() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_override.empty()) return g_override;
  }
  static const std::string real = ReadExeFolder();
  return real;
}

void SetProgramFolderForTest(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_override = folder;
  if (!g_override.empty() && g_override.back() != '/') g_override.push_back('/');
}

}  // namespace platform

std::string GetProgramFolder() { return platform::ProgramFolder(); }
