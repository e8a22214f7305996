// Fitting a decoded picture into a slot and handing it to its texture once.
#include "imaging/picture_slot.h"

#include <cstring>
#include <new>
#include <utility>

#include "res/ids.h"

// Squeezes a decoded picture into a slot's square edge, keeps it as packed rows and gives those
// rows to a texture one time. FillPictureSlot empties the slot, fits the size, packs the pixels
// and writes the sizes and texture extents only once packing has worked. It needs a positive
// m_Edge beforehand, which SetEdge can provide. UploadPictureSlot then reads the pixels and sets
// m_Uploaded; TakeCurrent and SwapCurrentAndPrevious clear that flag, so the next upload call
// sends the pixels again.
SlotFitSize FitPictureToSlot(int width, int height, int edge) {
  if (edge < width && edge < height) return {SlotFit::kBothSqueezed, edge, edge};
  if (edge < width) return {SlotFit::kWidthSqueezed, edge, height};
  if (edge < height) return {SlotFit::kHeightSqueezed, width, edge};
  return {SlotFit::kAsIs, width, height};
}

namespace {

int ResampleMessage(SlotFit fit) {
  switch (fit) {
    case SlotFit::kBothSqueezed: return res::msg::kResamplingBoth;
    case SlotFit::kWidthSqueezed: return res::msg::kResamplingWidth;
    case SlotFit::kHeightSqueezed: return res::msg::kResamplingHeight;
    case SlotFit::kAsIs: break;
  }
  return 0;
}

void EmptySlot(PictureSlot& slot) {
  // Swapping with a temporary gives the memory back; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(slot.m_Pixels);
  slot.m_Uploaded = false;
  slot.m_UsedWidth = slot.m_UsedHeight = 0;
  slot.m_SExtent = slot.m_TExtent = 0;
}

// The rows of `src` squeezed to width x height by nearest pixels (the pixel
// under each target pixel's centre), tightly packed, bottom row first: one
// pass, straight into the slot.
bool PackRows(const KitImage& src, int width, int height, std::vector<std::uint8_t>& out) {
  const int sw = src.GetWidth(), sh = src.GetHeight();
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  // Byte offsets of the source columns, worked out once for all rows: 10 columns squeezed to 4
  // take columns 1, 3, 6 and 8, so xs holds 3, 9, 18 and 24.
  std::vector<std::size_t> xs(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x)
    xs[static_cast<std::size_t>(x)] = static_cast<std::size_t>((2LL * x + 1) * sw / (2LL * width)) * 3;
  out.resize(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = src.GetBits(static_cast<int>((2LL * y + 1) * sh / (2LL * height)));
    if (!in) return false;
    std::uint8_t* dst = out.data() + row * static_cast<std::size_t>(y);
    // At an unchanged width each column maps to itself, so whole rows can be copied even when the
    // height is squeezed.
    if (width == sw) {
      std::memcpy(dst, in, row);
      continue;
    }
    for (int x = 0; x < width; ++x, dst += 3) {
      const std::uint8_t* p = in + xs[static_cast<std::size_t>(x)];
      dst[0] = p[0];
      dst[1] = p[1];
      dst[2] = p[2];
    }
  }
  return true;
}

}  // namespace

bool FillPictureSlot(const KitImage& image, PictureSlot& slot, const SlotStatus& status) {
  EmptySlot(slot);
  if (!image.IsValid() || slot.m_Edge <= 0) return false;
  const int w = image.GetSourceWidth() > 0 ? image.GetSourceWidth() : image.GetWidth();
  const int h = image.GetSourceHeight() > 0 ? image.GetSourceHeight() : image.GetHeight();
  const SlotFitSize fit = FitPictureToSlot(image.GetWidth(), image.GetHeight(), slot.m_Edge);
  if (fit.fit != SlotFit::kAsIs && status) status(ResampleMessage(fit.fit));
  try {
    // An 8-bit picture is widened first.
    KitImage widened;
    const KitImage* src = &image;
    // PackRows reads three bytes per pixel, so fewer bits must be widened first. `widened` is
    // declared outside this block because src points at it during packing.
    if (src->GetBpp() < 24) {
      widened = *src;
      if (!widened.IncreaseBpp(24)) return false;
      src = &widened;
    }
    if (!PackRows(*src, fit.width, fit.height, slot.m_Pixels)) {
      EmptySlot(slot);
      return false;
    }
  } catch (const std::bad_alloc&) {
    EmptySlot(slot);
    return false;
  }
  slot.m_Fit = fit.fit;
  slot.m_PictureWidth = w;
  slot.m_PictureHeight = h;
  slot.m_UsedWidth = fit.width;
  slot.m_UsedHeight = fit.height;
  slot.m_SExtent = static_cast<double>(fit.width) / slot.m_Edge;
  slot.m_TExtent = static_cast<double>(fit.height) / slot.m_Edge;
  // A 4000 x 1000 picture at edge 2000 is used as 2000 x 1000, giving 0.5 / 1 = 0.5.
  slot.m_DistortionRatio = (static_cast<double>(fit.width) / w) / (static_cast<double>(fit.height) / h);
  if (status) status(res::msg::kPictureConverted);
  return true;
}

bool UploadPictureSlot(PictureSlot& slot, TextureUpload& upload) {
  if (slot.m_Uploaded || slot.m_Pixels.empty()) return false;
  upload.ReplaceBgr(0, 0, slot.m_UsedWidth, slot.m_UsedHeight, slot.m_Pixels.data());
  slot.m_Uploaded = true;
  return true;
}

PictureSlots::PictureSlots() {
  slots_[0].m_SlotNumber = 0;
  slots_[1].m_SlotNumber = 1;
}

void PictureSlots::SetEdge(int texture_size) {
  slots_[0].m_Edge = slots_[1].m_Edge = texture_size;
}

void PictureSlots::TakeCurrent(PictureSlot&& filled) {
  slots_[0] = std::move(filled);
  // The move also brings the other slot's number and edge. The number is put back to 0; the edge
  // stays, as the extents were computed against it.
  slots_[0].m_SlotNumber = 0;
  slots_[0].m_Uploaded = false;
}

void PictureSlots::SwapCurrentAndPrevious() {
  std::swap(slots_[0], slots_[1]);
  // Numbers belong to the position, not the picture, so the swap's exchange of them is undone.
  slots_[0].m_SlotNumber = 0;
  slots_[1].m_SlotNumber = 1;
  slots_[0].m_Uploaded = slots_[1].m_Uploaded = false;
}
