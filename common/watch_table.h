// The system's file watches by number, for both platforms' watch code: a
// number is a slot of the table, emptied when its watch ends and then given
// to the next watch. Safe from any thread.
#ifndef COMMON_WATCH_TABLE_H_
#define COMMON_WATCH_TABLE_H_

#include <memory>
#include <mutex>
#include <vector>

namespace common {

template <typename Watch>
class WatchTable {
 public:
  int Add(std::unique_ptr<Watch> watch) {
    std::lock_guard<std::mutex> hold(lock_);
    size_t slot = 0;
    while (slot < slots_.size() && slots_[slot] != nullptr) ++slot;
    if (slot == slots_.size()) slots_.emplace_back();
    slots_[slot] = std::move(watch);
    return static_cast<int>(slot);
  }

  // The watch, nullptr for a number of none. It stays until Remove.
  Watch* Find(int number) {
    std::lock_guard<std::mutex> hold(lock_);
    return FindHeld(number);
  }

  // Calls call(watch) with the table held, so that the watch cannot end
  // meanwhile; nothing for a number of none.
  template <typename Call>
  void Wake(int number, Call call) {
    std::lock_guard<std::mutex> hold(lock_);
    if (Watch* watch = FindHeld(number)) call(*watch);
  }

  void Remove(int number) {
    std::lock_guard<std::mutex> hold(lock_);
    if (FindHeld(number) != nullptr)
      slots_[static_cast<size_t>(number)].reset();
  }

 private:
  Watch* FindHeld(int number) {
    if (number < 0 || static_cast<size_t>(number) >= slots_.size()) {
      return nullptr;
    }
    return slots_[static_cast<size_t>(number)].get();
  }

  std::mutex lock_;
  std::vector<std::unique_ptr<Watch>> slots_;
};

}  // namespace common

#endif  // COMMON_WATCH_TABLE_H_
