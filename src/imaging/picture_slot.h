// Picture slots: a decoded picture fitted into an S x S texture corner (S is
// the texture size T) by a nearest-pixel squeeze of each side larger than S,
// as tightly packed BGR rows, bottom row first, ready for one upload. The view
// holds two: slot 0 the picture shown, slot 1 the previous picture while a
// transition runs. Filling makes no GL call and may run on the loader thread;
// uploading runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "imaging/kit_image.h"
#include "imaging/texture_upload.h"

// How a picture went into its slot.
enum class SlotFit : int {
  kAsIs = 0,        // both sides within S
  kBothSqueezed = 1,
  kWidthSqueezed = 2,
  kHeightSqueezed = 3,
};

struct PictureSlot {
  int m_Edge = 0;                     // S: the largest width and height taken
  std::vector<std::uint8_t> m_Pixels; // used width x used height x 3 bytes
  SlotFit m_Fit = SlotFit::kAsIs;
  int m_PictureWidth = 1;             // the picture's size in its file
  int m_PictureHeight = 1;
  bool m_Uploaded = false;            // the pixels are in the slot's texture
  double m_SExtent = 0;               // texture coordinates of the used corner
  double m_TExtent = 0;
  double m_Rotation = 0;              // degrees, copied from the record
  int m_UsedWidth = 0;
  int m_UsedHeight = 0;
  int m_SlotNumber = -1;
  double m_DistortionRatio = 1.0;     // (used w / picture w) / (used h / picture h)
};

// Status texts of the fill, as message ids.
using SlotStatus = std::function<void(int message_id)>;

// The fitted size of a width x height picture in a slot of edge S.
struct SlotFitSize {
  SlotFit fit = SlotFit::kAsIs;
  int width = 0;
  int height = 0;
};
SlotFitSize FitPictureToSlot(int width, int height, int edge);

// Replaces the slot's pixels by `image` fitted into its edge. A JPEG decoded
// reduced keeps its size in the file (GetSourceWidth/Height) as the picture
// size, and the distortion ratio is taken against that size, so the record's
// size and the picture's proportions stay those of the file. The image is
// not changed. False, the slot emptied (no pixels, not uploaded), when the
// image is empty, the edge is not positive or memory runs out. `status` (may
// be empty) hears the resampling and the end.
bool FillPictureSlot(const KitImage& image, PictureSlot& slot, const SlotStatus& status);

// The index in the texture set of the slot's texture (slot 0: texture 1).
constexpr int SlotTextureIndex(int slot_number) { return slot_number + 1; }

// Hands the slot's pixels to the bound texture once: true when it uploaded
// now; false when they were already there or the slot holds none.
bool UploadPictureSlot(PictureSlot& slot, TextureUpload& upload);

// The view's two slots: 0 the picture shown, 1 the previous one.
class PictureSlots {
 public:
  PictureSlots();
  // Both slots take the texture size; their pixels stay.
  void SetEdge(int texture_size);
  int Edge() const { return slots_[0].m_Edge; }
  PictureSlot& Current() { return slots_[0]; }
  PictureSlot& Previous() { return slots_[1]; }
  const PictureSlot& Current() const { return slots_[0]; }
  const PictureSlot& Previous() const { return slots_[1]; }
  PictureSlot& Slot(int number) { return slots_[number == 1 ? 1 : 0]; }
  // Puts a slot filled elsewhere (the loader's) into slot 0, to be uploaded
  // on its next draw.
  void TakeCurrent(PictureSlot&& filled);
  // The current picture becomes the previous one and the other way round;
  // both must be uploaded again, since each now draws from the other texture.
  void SwapCurrentAndPrevious();

 private:
  PictureSlot slots_[2];
};
