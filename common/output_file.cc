#include "common/output_file.h"

#include <atomic>
#include <cstring>

#include "common/platform.h"

namespace common {

volatile std::sig_atomic_t OutputFile::stopSignal = 0;

Status OutputFile::Create(const std::string& path, int* error_number) {
  Close();
  writeFailed_ = false;
  int handle = world_.createFile(world_.context, path);
  handle_ = handle < 0 ? -1 : handle;
  if (handle >= 0) return Status::kOk;
  if (error_number != nullptr) *error_number = -handle;
  return Status::kCreateFailed;
}

void OutputFile::WriteLine(std::string_view text) {
  if (handle_ < 0) return;
  size_t n = text.size() + 2;
  if (n >= kBufferSize - fill_) {
    Flush();
    if (n >= kBufferSize) {
      // A long line goes straight to the file, with its line end, as one
      // hand-over: a stop signal meanwhile waits until the line is whole.
      flushing_ = 1;
      HandOver(text.data(), text.size());
      HandOver("\r\n", 2);
      flushing_ = 0;
      if (stopSignal != 0) EndForSignal(stopSignal);
      return;
    }
  }
  std::memcpy(buffer_ + fill_, text.data(), text.size());
  std::memcpy(buffer_ + fill_ + text.size(), "\r\n", 2);
  fill_ += n;
  // The line's bytes are in the buffer before the signal handler may see
  // them counted.
  std::atomic_signal_fence(std::memory_order_release);
  complete_ = static_cast<std::sig_atomic_t>(fill_);
}

void OutputFile::HandOver(const char* data, size_t n) {
  if (handle_ >= 0 && !writeFailed_ &&
      !world_.writeFile(world_.context, handle_, data, n)) {
    // After a refused write later lines are dropped rather than written
    // with a hole before them.
    writeFailed_ = true;
  }
}

void OutputFile::Flush() {
  if (fill_ == 0) return;
  flushing_ = 1;
  HandOver(buffer_, fill_);
  fill_ = 0;
  complete_ = 0;
  flushing_ = 0;
  if (stopSignal != 0) EndForSignal(stopSignal);
}

Status OutputFile::Close() {
  Flush();
  int handle = handle_;
  if (handle >= 0) {
    handle_ = -1;  // before the close, so a stop signal cannot close it twice
    if (!world_.closeFile(world_.context, handle)) writeFailed_ = true;
  }
  return writeFailed_ ? Status::kWriteFailed : Status::kOk;
}

bool OutputFile::FlushFromSignal() {
  if (flushing_ != 0) return false;
  std::atomic_signal_fence(std::memory_order_acquire);
  int handle = handle_;
  if (handle < 0) return true;
  handle_ = -1;
  if (!writeFailed_)
    world_.writeFile(world_.context, handle, buffer_, complete_);
  world_.closeFile(world_.context, handle);
  return true;
}

}  // namespace common
