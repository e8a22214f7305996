// Morvu's entry point. Until the frame exists it says what it will start.
#include <cstdio>

int main(int argc, char** argv) {
  std::printf("Morvu is built. The main window arrives with the application shell;\n"
              "this build holds the platform layer, message texts, settings and catalogue formats.\n");
  return 0;
}
