// The comment segment (0xFF 0xFE) of JPEG files: the catalogue keeps a picture's
// title and keywords there. Reading walks the markers up to the start of scan;
// writing copies the file byte for byte with the one segment changed, through a
// temporary file beside the picture and a rename, so a failure leaves the picture
// as it was. Only paths whose lower-cased form contains ".jpg" are handled.
#pragma once

#include <cstddef>
#include <string>

// The longest text a comment segment can hold.
constexpr std::size_t kMaxJpegCommentBytes = 65533;

// The first comment before the start of scan, up to its first zero byte and
// trimmed of white space at both ends.
bool ReadJpegComment(const std::string& path, std::string& text);
// Rewrites the file with the first comment segment's content replaced by text.
bool ReplaceJpegComment(const std::string& path, const std::string& text);
// Rewrites the file with a new comment segment right after the segment that
// follows the start of image, which must be an application segment.
bool InsertJpegComment(const std::string& path, const std::string& text);
// Makes text the file's comment: nothing is written when it already is.
bool WriteJpegComment(const std::string& path, const std::string& text);
