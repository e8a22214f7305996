// Shooting dates and camera data of JPEG files. CExifDateReader parses the APP1
// block that directly follows the start of image, strictly and quickly, and falls
// back on the tolerant reader (exif_reader.h) when that fails. ExifSummary holds
// the display texts of one file's camera data and caches them by path; its
// metering texts are messages 62227..62233 of the loaded message table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The C time of an EXIF date text "YYYY:MM:DD hh:mm:ss" read at fixed columns,
// as local time with daylight saving left to the C library; fields are held to
// their ranges (a year before 1971 becomes 1971).
std::int64_t ExifTextToTime(std::string_view text);

class CExifDateReader {
 public:
  // Error codes of the last parse.
  enum Error : int {
    kOk = 0,
    kCannotOpen = 2,      // cannot be opened, or fewer than 16 bytes
    kNoApp1First = 3,     // does not begin FF D8 FF E1
    kNoExifHeader = 4,    // bytes 6..11 are not "Exif\0\0"
    kShortBlock = 5,      // the APP1 block cannot be read whole
    kBadByteOrder = 6,    // neither "II" nor "MM"
    kFirstIfdNotAt8 = 8,  // the first directory does not lie at offset 8
    kBlockTooSmall = 9,   // the APP1 block with its four leading bytes is under 32 bytes
    kBadDateTag = 10,     // a date tag is not ASCII of count 20 (time becomes -1)
    kOutOfBlock = 11,     // a directory, entry or date text lies outside the block
  };

  CExifDateReader() = default;
  virtual ~CExifDateReader() = default;

  // True when the file's own leading APP1 EXIF block was parsed and held a date.
  bool ParseFile(const std::string& path);
  // ParseFile, then the tolerant reader; true when either found a date.
  bool Read(const std::string& path);

  // Values in the block's byte order (m_BigEndian).
  std::uint32_t Get16(const std::uint8_t* p) const;
  std::uint32_t Get32(const std::uint8_t* p) const;

  std::int64_t m_Time = 0;  // the last date read; -1 after a date tag of the wrong form
  int m_Orientation = 0;    // 1..8 in valid files; 0 when none was read
  int m_Spare1 = 0;         // nothing sets these two; the folder walk copies them
  int m_Spare2 = 0;
  int m_Error = kOk;
  bool m_BigEndian = false;
};

class ExifSummary {
 public:
  ExifSummary() = default;

  // True when the record holds the file's camera data. Without force a second
  // call for the same path answers from the cache.
  bool Read(const std::string& path, bool force);

  bool m_Loaded = false;  // a read has been attempted for m_FileName
  bool m_Failed = false;  // that read did not produce values
  int m_Iso = -1;
  int m_Metering = -1;
  int m_Flash = -1;
  std::string m_Maker;
  std::string m_Model;
  std::string m_FNumberText = "-";
  std::string m_ExposureText = "-";
  std::string m_FlashText = "-";
  std::string m_MeteringText = "-";
  std::string m_FocalLengthText = "-";
  std::string m_FileName;
  std::string m_IsoText = "-";

 private:
  void Reset();
};
