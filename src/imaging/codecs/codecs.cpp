// The list of formats and the dispatch by type id or by content.
#include <new>

#include "imaging/codecs/codec.h"

namespace codecs {

// Routes a decode or encode call to a codec, by type id or by what the sniffers make of the bytes,
// and holds the size limit that Raster::Allocate enforces. One pointer table serves both lookups,
// and its order decides which sniffer is asked first. Decode and Encode are also the outer guard:
// they clear their outputs before starting and turn an exception into false.
extern const Codec kBmpCodec, kGifCodec, kJpegCodec, kPngCodec, kIcoCodec, kTiffCodec,
    kTgaCodec, kPcxCodec, kWbmpCodec, kWmfCodec, kJp2Codec, kJpcCodec, kPgxCodec,
    kPnmCodec, kRasCodec;

namespace {

// Sniffing order: strong magics first, formats with weak or no magic last.
const Codec* const kByPriority[] = {
    &kJpegCodec, &kPngCodec, &kGifCodec, &kBmpCodec, &kTiffCodec, &kJp2Codec,
    &kJpcCodec,  &kPnmCodec, &kRasCodec, &kPgxCodec, &kPcxCodec,  &kIcoCodec,
    &kWmfCodec,  &kTgaCodec, &kWbmpCodec,
};

}  // namespace

bool SizeAllowed(std::int64_t w, std::int64_t h) {
  // Bounding the sides first keeps the product within 64 bits. 16384 x 16384 is exactly kMaxPixels
  // and passes.
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide &&
         static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) <= kMaxPixels;
}

bool Raster::Allocate(int w, int h) {
  *this = Raster{};
  if (!SizeAllowed(w, h)) return false;
  width = w;
  height = h;
  try {
    // Stride() reads width, so width must be set before this: 10 pixels give 32 bytes a row.
    bits.assign(Stride() * static_cast<std::size_t>(h), 0);
  } catch (const std::bad_alloc&) {
    *this = Raster{};
    return false;
  }
  return true;
}

const Codec* FindCodec(int type) {
  for (const Codec* c : kByPriority)
    if (c->type == type && type != kTypeUnknown) return c;
  return nullptr;
}

const Codec* SniffCodec(ByteSource src) {
  if (src.data == nullptr || src.size == 0) return nullptr;
  for (const Codec* c : kByPriority)
    if (c->type != kTypeUnknown && c->sniff != nullptr && c->decode != nullptr && c->sniff(src))
      return c;
  return nullptr;
}

bool Decode(ByteSource src, int type, const DecodeOptions& opt, Raster& out, DecodeInfo& info) {
  out = Raster{};
  info = DecodeInfo{};
  if (src.data == nullptr || src.size == 0) return false;
  try {
    if (type != kTypeUnknown) {
      const Codec* c = FindCodec(type);
      // A decoder that reports success without a valid raster counts as failed.
      if (c == nullptr || c->decode == nullptr || !c->decode(src, opt, out, info) || !out.IsValid())
        return false;
      info.type = c->type;
      return true;
    }
    // Type 0: every decoder whose sniffer accepts the bytes, in priority order.
    for (const Codec* c : kByPriority) {
      if (c->type == kTypeUnknown || c->decode == nullptr || c->sniff == nullptr || !c->sniff(src))
        continue;
      if (c->decode(src, opt, out, info) && out.IsValid()) {
        info.type = c->type;
        return true;
      }
      // A sniffer may accept bytes its decoder then refuses; leftovers of that attempt must not
      // reach the next one.
      out = Raster{};
      info = DecodeInfo{};
    }
  } catch (...) {
    out = Raster{};
  }
  return false;
}

bool Encode(const Raster& img, int type, const EncodeOptions& opt, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!img.IsValid()) return false;
  const Codec* c = FindCodec(type);
  if (c == nullptr || c->encode == nullptr) return false;
  try {
    // A failed encoder may have written part of the output, so a false result and an exception
    // both end at the clear below.
    if (c->encode(img, opt, out)) return true;
  } catch (...) {
  }
  out.clear();
  return false;
}

}  // namespace codecs
