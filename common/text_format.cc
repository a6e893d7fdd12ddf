/*
 * Builds the output's small texts by hand, with ASCII arithmetic only. Decimal and Hexadecimal
 * give the digits, and RightAligned fits them to a field. DateTimeText chains the two to fill a
 * date mask, token by token. ErrorText and WriteFailureReason turn an error number into words for
 * the end of a console line.
 */
#include "common/text_format.h"

#include <cerrno>
#include <cstring>

namespace common {

std::string Decimal(int64_t n) {
  // Work on the unsigned magnitude so that the most negative value has one.
  uint64_t magnitude =
      n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  // Twenty-four places hold the 20 characters of the longest value, "-9223372036854775808". Digits
  // fill from the back, so i ends on the first character.
  char digits[24];
  int i = sizeof(digits);
  // A do-while, so that 0 still writes one digit. For -5, magnitude 5 writes '5', and the sign
  // then gives "-5".
  do {
    digits[--i] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) digits[--i] = '-';
  return std::string(digits + i, sizeof(digits) - i);
}

std::string Hexadecimal(int64_t n) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Taken as unsigned, the value shows its two's complement bits, so -1 reads as sixteen F.
  uint64_t bits = static_cast<uint64_t>(n);
  std::string text;
  for (int shift = 60; shift >= 0; shift -= 4) {
    int group = static_cast<int>((bits >> shift) & 15);
    // Leading zero groups are skipped, but never the last group, so 0 gives "0". For 255, fourteen
    // groups are skipped, then the last two give "FF".
    if (group == 0 && text.empty() && shift != 0) continue;
    text.push_back(kDigits[group]);
  }
  return text;
}

std::string RightAligned(std::string_view text, int width,
                         std::string_view pad) {
  size_t w = width < 0 ? 0 : static_cast<size_t>(width);
  // Text that is too long keeps its left end: "1FF" at width 2 gives "1F".
  if (text.size() >= w) return std::string(text.substr(0, w));
  char fill = pad.empty() ? ' ' : pad[0];
  std::string result(w - text.size(), fill);
  result.append(text);
  return result;
}

namespace {

bool TokenAt(std::string_view mask, size_t pos, std::string_view token) {
  // pos is at most mask.size() here, so the subtraction cannot wrap. Tokens are lower case, so
  // only the mask's letters are folded.
  if (mask.size() - pos < token.size()) return false;
  for (size_t i = 0; i < token.size(); ++i) {
    char c = mask[pos + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != token[i]) return false;
  }
  return true;
}

}  // namespace

std::string DateTimeText(std::string_view mask, const Moment& moment) {
  struct Field {
    std::string_view token;
    int width;
    int value;
  };
  // Tried in this order, so "yyyy" wins over "yy".
  const Field fields[] = {
      {"yyyy", 4, moment.year}, {"yy", 2, moment.year % 100},
      {"mm", 2, moment.month},  {"dd", 2, moment.day},
      {"hh", 2, moment.hour},   {"ii", 2, moment.minute},
      {"ss", 2, moment.second},
  };
  std::string out;
  size_t i = 0;
  while (i < mask.size()) {
    if (mask[i] != '%') {
      out.push_back(mask[i++]);
      continue;
    }
    ++i;
    bool matched = false;
    for (const Field& field : fields) {
      if (TokenAt(mask, i, field.token)) {
        // Zero padding to the field's width: month 7 gives "07".
        out.append(RightAligned(Decimal(field.value), field.width, "0"));
        i += field.token.size();
        matched = true;
        break;
      }
    }
    // An unmatched % is copied, and the scan goes on at the next character. So in "%%MM" the
    // second % still starts a token, giving "%07".
    if (!matched) out.push_back('%');
  }
  return out;
}

std::string ErrorText(int error_number) {
  std::string text = std::strerror(error_number);
  // Only an ASCII capital is folded; a message that begins with anything else stays as it is.
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

std::string WriteFailureReason(int error_number) {
  switch (error_number) {
    case EISDIR:
      return "is a directory";
    case ESPIPE:
      return "is a named pipe";
    case ENODEV:
      return "is a device";
    case ENXIO:
      return "is a socket";
    default:
      return ErrorText(error_number);
  }
}

}  // namespace common
