// Fitting a decoded picture into a slot and handing it to its texture once.
#include "imaging/picture_slot.h"

#include <cstring>
#include <new>
#include <utility>

#include "res/ids.h"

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
  std::vector<std::uint8_t>().swap(slot.m_Pixels);
  slot.m_Uploaded = false;
  slot.m_UsedWidth = slot.m_UsedHeight = 0;
  slot.m_SExtent = slot.m_TExtent = 0;
}

// Tightly packed rows of `src`, bottom row first.
bool CopyRows(const KitImage& src, std::vector<std::uint8_t>& out) {
  const std::size_t row = static_cast<std::size_t>(src.GetWidth()) * 3;
  out.resize(row * static_cast<std::size_t>(src.GetHeight()));
  for (int y = 0; y < src.GetHeight(); ++y) {
    const std::uint8_t* bits = src.GetBits(y);
    if (!bits) return false;
    std::memcpy(out.data() + row * static_cast<std::size_t>(y), bits, row);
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
    // An 8-bit picture is widened first; a side beyond the edge is squeezed,
    // nearest pixel.
    KitImage widened, scaled;
    const KitImage* src = &image;
    if (src->GetBpp() < 24) {
      widened = *src;
      if (!widened.IncreaseBpp(24)) return false;
      src = &widened;
    }
    if (src->GetWidth() != fit.width || src->GetHeight() != fit.height) {
      // With a destination, Resample leaves its source as it is.
      if (!const_cast<KitImage*>(src)->Resample(fit.width, fit.height, KitImage::kResampleNearest, &scaled))
        return false;
      src = &scaled;
    }
    if (!CopyRows(*src, slot.m_Pixels)) {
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
  slots_[0].m_SlotNumber = 0;
  slots_[0].m_Uploaded = false;
}

void PictureSlots::SwapCurrentAndPrevious() {
  std::swap(slots_[0], slots_[1]);
  slots_[0].m_SlotNumber = 0;
  slots_[1].m_SlotNumber = 1;
  slots_[0].m_Uploaded = slots_[1].m_Uploaded = false;
}
