// Text between the programs, which hold it as UTF-8, and Windows' wide
// calls, which take UTF-16: for the Windows files alone.
#ifndef COMMON_UTF16_WIN32_H_
#define COMMON_UTF16_WIN32_H_

#include <windows.h>

#include <string>
#include <string_view>

namespace common {

inline std::wstring Wide(std::string_view text) {
  if (text.empty()) return std::wstring();
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                    static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      &wide[0], n);
  return wide;
}

inline std::string Utf8(std::wstring_view text) {
  if (text.empty()) return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                    static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string narrow(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      &narrow[0], n, nullptr, nullptr);
  return narrow;
}

}  // namespace common

#endif  // COMMON_UTF16_WIN32_H_
