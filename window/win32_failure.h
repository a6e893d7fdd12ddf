// The reason a window of ours gives when Windows refuses to make it, for
// the Win32 windows alone.
#ifndef WINDOW_WIN32_FAILURE_H_
#define WINDOW_WIN32_FAILURE_H_

#include <windows.h>

#include <string>

namespace window {

// "cannot WHAT", with the error number of the call that just failed when
// Windows set one (it does not always, under wine).
inline std::string FailureReason(const std::string& what) {
  const DWORD error = GetLastError();
  std::string reason = "cannot " + what;
  if (error != 0) reason += " (error " + std::to_string(error) + ")";
  return reason;
}

}  // namespace window

#endif  // WINDOW_WIN32_FAILURE_H_
