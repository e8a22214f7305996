// A small GL context for display tests and the view benchmark: an unmapped X
// window of the given size with a double-buffered RGBA visual and a depth
// buffer, made current, software rendering asked for so pixels are the same
// on every machine. The fixed state is the view's own (ApplyFixedGlState),
// with unpack alignment 1. Drawing goes to the back buffer;
// ReadPixel reads it. The X connection stays open until the process ends.
#pragma once

#include <stdlib.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <vector>

#include "imaging/gl/fixed_state.h"

class GlxTestContext {
 public:
  GlxTestContext(int width, int height) : width_(width), height_(height) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    display_ = SharedDisplay();
    if (display_ == nullptr) return;
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
                        GLX_BLUE_SIZE, 8, GLX_DEPTH_SIZE, 24, None};
    XVisualInfo* visual = glXChooseVisual(display_, DefaultScreen(display_), attributes);
    if (visual == nullptr) return;
    const Window root = RootWindow(display_, visual->screen);
    XSetWindowAttributes wa{};
    wa.colormap = XCreateColormap(display_, root, visual->visual, AllocNone);
    window_ = XCreateWindow(display_, root, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, visual->depth, InputOutput,
                            visual->visual, CWColormap, &wa);
    context_ = glXCreateContext(display_, visual, nullptr, True);
    XFree(visual);
    if (context_ == nullptr || !glXMakeCurrent(display_, window_, context_)) return;
    ready_ = true;
    glViewport(0, 0, width, height);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    ApplyFixedGlState();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
  }
  ~GlxTestContext() {
    if (display_ == nullptr) return;
    if (context_ != nullptr) {
      glXMakeCurrent(display_, None, nullptr);
      glXDestroyContext(display_, context_);
    }
    if (window_ != 0) XDestroyWindow(display_, window_);
    XSync(display_, False);
  }
  GlxTestContext(const GlxTestContext&) = delete;
  GlxTestContext& operator=(const GlxTestContext&) = delete;

  bool Ready() const { return ready_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Clear(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Red, green, blue of window pixel (x, y), y from the bottom.
  std::array<int, 3> ReadPixel(int x, int y) const {
    std::uint8_t p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
  }
  // The whole back buffer, RGBA rows bottom first.
  std::vector<std::uint8_t> ReadAll() const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_ * height_ * 4));
    glFinish();
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  // A T x T RGB texture of mid grey, bound.
  GLuint MakeTexture(int size) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(size * size * 3), 128);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 grey.data());
    return name;
  }

 private:
  // One connection for the whole process: an X server without clients resets,
  // and a connection opened meanwhile is refused.
  static Display* SharedDisplay() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
  }

  int width_ = 0, height_ = 0;
  Display* display_ = nullptr;
  Window window_ = 0;
  GLXContext context_ = nullptr;
  bool ready_ = false;
};
