#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace linelist {

// What changed since a view last asked: the keys of the rows it must show
// anew, or everything (at first, and once more changed than are worth
// listing, for a view that has not asked for long).
template <typename Key>
class ChangeLog {
 public:
  // Logs a key; beyond limit keys, everything is taken to have changed.
  void Add(Key key, std::size_t limit) {
    if (all_) return;
    if (keys_.size() >= limit) {
      All();
      return;
    }
    keys_.push_back(std::move(key));
  }
  void All() {
    all_ = true;
    keys_.clear();
  }
  // Whether everything changed, else the keys logged, in order and each
  // once; the log then starts empty.
  std::pair<bool, std::vector<Key>> Take() {
    std::pair<bool, std::vector<Key>> taken{all_, {}};
    if (!all_) {
      std::sort(keys_.begin(), keys_.end());
      keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
      taken.second = std::move(keys_);
    }
    keys_.clear();
    all_ = false;
    return taken;
  }

 private:
  std::vector<Key> keys_;  // unsorted, maybe twice
  bool all_ = true;
};

}  // namespace linelist
