// Morvu's entry point: the X11 back end of the toolkit, whatever back end the
// desktop names (the GL canvas needs GLX; a Wayland desktop runs Morvu through
// XWayland), then the application with the arguments as given.
#include <cstdlib>

#include <wx/app.h>

#include "platform/heap_tuning.h"
#include "shell/ui/app.h"

wxIMPLEMENT_APP_NO_MAIN(CPictureApp);

int main(int argc, char** argv) {
  setenv("GDK_BACKEND", "x11", 1);
  platform::KeepLargeBlocksForReuse();
  CPictureApp::SetArguments(argc, argv);
  return CPictureApp::ExitCode(wxEntry(argc, argv));
}
