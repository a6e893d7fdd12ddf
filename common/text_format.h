// The small text formats from which output and console lines are built:
// numbers, fields, upper-casing, the header's date and time, and the
// system's words for an error.
#ifndef COMMON_TEXT_FORMAT_H_
#define COMMON_TEXT_FORMAT_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/moment.h"

namespace common {

// Digits without leading zeros, a minus sign for negative values; 0 is "0".
std::string Decimal(int64_t n);

// Upper-case digits without leading zeros over all 64 bits, so -1 is
// sixteen F; 0 is "0".
std::string Hexadecimal(int64_t n);

// Exactly width characters: the text padded on the left with pad's first
// character (space when pad is empty), or its first width characters when
// it is too long. A negative width counts as 0.
std::string RightAligned(std::string_view text, int width,
                         std::string_view pad = " ");

// a to z become A to Z; every other byte stays. Inline, so that the drop
// window's module uses it without linking the converters' library.
inline std::string UpperCased(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

// Replaces the tokens %yyyy %yy %mm %dd %hh %ii %ss (any case) with the
// moment's fields; every other character, and a % that starts no token, is
// copied.
std::string DateTimeText(std::string_view mask, const Moment& moment);

// The system's words for an error number (strerror's, as in "permission
// denied"), the first letter in lower case, to end a console line.
std::string ErrorText(int error_number);

// Why a file could not be written at a path, from the error number a
// world's function gave: what lies there when it is no regular file
// (EISDIR, ESPIPE, ENODEV, ENXIO, as the world's targetKind gives them),
// otherwise the system's words (ErrorText).
std::string WriteFailureReason(int error_number);

// The byte text of every byte, "#" and two upper-case hexadecimal digits,
// each followed by the comma that separates it from the next in a data line:
// one 4-byte copy a byte instead of building it digit by digit.
struct ByteTexts {
  char of[256][4];
};
constexpr ByteTexts MakeByteTexts() {
  constexpr char kDigits[] = "0123456789ABCDEF";
  ByteTexts table{};
  for (int v = 0; v < 256; ++v) {
    table.of[v][0] = '#';
    table.of[v][1] = kDigits[v >> 4];
    table.of[v][2] = kDigits[v & 15];
    table.of[v][3] = ',';
  }
  return table;
}
inline constexpr ByteTexts kByteTexts = MakeByteTexts();

// Writes the byte text and a comma at out and returns the position behind.
inline char* PutByteTextAndComma(char* out, uint8_t value) {
  std::memcpy(out, kByteTexts.of[value], 4);
  return out + 4;
}

}  // namespace common

#endif  // COMMON_TEXT_FORMAT_H_
