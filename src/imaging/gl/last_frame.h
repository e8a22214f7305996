// The last frame the view showed, kept in a T x T RGB texture of its own: a
// copy of the back buffer taken before each resting swap while fades are on,
// because the front buffer cannot be read back reliably (it reads black on
// some drivers). A transition draws its old screen from it. Sizes are device
// pixels; the copy's origin is the bottom-left corner of the client. Create,
// Keep and Delete need the view's context current; the destructor makes no GL
// call.
#pragma once

class CLastFrame {
 public:
  CLastFrame() = default;
  CLastFrame(const CLastFrame&) = delete;
  CLastFrame& operator=(const CLastFrame&) = delete;

  bool Create(int texture_size);
  void Delete();
  bool IsCreated() const { return m_Name != 0; }
  // Copies width x height pixels of the back buffer from its bottom-left
  // corner (at most T x T). False when nothing could be copied.
  bool Keep(int width, int height);
  // The width and height of the last copy; 0 x 0 before the first.
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  void Bind() const;

 private:
  unsigned m_Name = 0;
  int m_Size = 0;
  int m_Width = 0;
  int m_Height = 0;
};
