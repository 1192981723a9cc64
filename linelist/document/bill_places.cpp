/*
 * Keeps, for each item id, the stamp and slot of the first line that feeds it. In and Out update
 * that record line by line, and a line must be taken out while its place still holds its old items
 * and stamp. When an item of many lines loses its first one, Out only marks it open, and FirstOf
 * has Settle look for the next line on demand. Insert gives new lines stamps between their
 * neighbours' and falls back on Restamp.
 */
#include "linelist/document/bill_places.h"

#include <algorithm>

namespace linelist {

namespace {

// Room between two lines' stamps: 2^32 lets a line be put between the
// same two lines some 29 times over before every line is stamped anew,
// and leaves room for 2^29 lines.
constexpr std::uint64_t kGap = std::uint64_t{1} << 32;
constexpr std::uint64_t kSlots = 8;  // LineItems::kMost
static_assert(LineItems::kMost <= kSlots);
constexpr std::uint64_t kLast = std::uint64_t{1} << 61;

// The line of an item's place.
constexpr std::uint64_t LineOf(std::uint64_t at) {
  // Clears the three slot bits: a place of 2^32 + 3 is slot 3 of the line stamped 2^32.
  return at & ~(kSlots - 1);
}

}  // namespace

BillPlaces::BillPlaces(std::size_t count) : places_(count) {
  // The first stamp is kGap and not 0, which leaves room for lines put before the first.
  for (std::size_t i = 0; i < count; ++i) places_[i].stamp = (i + 1) * kGap;
}

BillPlaces::First& BillPlaces::FirstFor(std::uint32_t id) {
  // Growing may move the array, so a First& must not be held across a call for another id.
  if (id >= firsts_.size()) firsts_.resize(id + 1);
  return firsts_[id];
}

void BillPlaces::Changed(std::uint32_t id) {
  changed_.Add(id, 4096);
}

void BillPlaces::In(std::size_t at) {
  const Place& place = places_[at];
  for (std::uint8_t slot = 0; slot < place.items.count; ++slot) {
    const std::uint32_t id = place.items.ids[slot];
    First& first = FirstFor(id);
    const std::uint64_t here = place.stamp + slot;
    ++first.lines;
    if (!first.many) {
      first.few.insert(std::upper_bound(first.few.begin(), first.few.end(), here), here);
      if (first.few.size() > kFew) {
        first.many = true;
        // Swapping with a temporary gives the memory back, which clear() would not. From here on
        // `many` stays set until no line feeds the item.
        std::vector<std::uint64_t>().swap(first.few);
      }
    }
    if (first.open) {
      // No line before `after` feeds it: one there now is its first.
      if (place.stamp <= first.after) {
        first.open = false;
        first.at = here;
        Changed(id);
      } else {
        first.bound = std::min(first.bound, here);
      }
    } else if (here < first.at) {
      first.at = here;
      Changed(id);
    }
  }
}

void BillPlaces::Out(std::size_t at) {
  const Place& place = places_[at];
  for (std::uint8_t slot = 0; slot < place.items.count; ++slot) {
    const std::uint32_t id = place.items.ids[slot];
    First& first = FirstFor(id);
    if (first.lines == 0) continue;  // a line fed it twice: gone already
    --first.lines;
    if (first.lines == 0) {
      first = First{};
      Changed(id);
    } else if (!first.many) {
      const std::uint64_t here = place.stamp + slot;
      // Finds the entry by its exact value, so the line's stamp and slots must be those In saw.
      first.few.erase(std::lower_bound(first.few.begin(), first.few.end(), here));
      if (first.few.front() != first.at) {
        first.at = first.few.front();
        Changed(id);
      }
    } else if (first.open) {
      if (LineOf(first.bound) == place.stamp) first.bound = kNowhere;
    } else if (LineOf(first.at) == place.stamp) {
      first.open = true;
      first.after = place.stamp;
      first.bound = kNowhere;
      first.at = kNowhere;
      open_.push_back(id);
      Changed(id);
    }
  }
}

void BillPlaces::Insert(std::size_t at, std::size_t count) {
  if (count == 0) return;
  const std::uint64_t low = at > 0 ? places_[at - 1].stamp : 0;
  const std::uint64_t high = at < places_.size() ? places_[at].stamp : low + (count + 1) * kGap;
  // Rounded down to a multiple of 8 to keep the slot bits free. One line between stamps 2^32 and
  // 2^33 gets a step of 2^31; lines put at the end get a full kGap each.
  const std::uint64_t step = ((high - low) / (count + 1)) & ~(kSlots - 1);
  places_.insert(places_.begin() + static_cast<std::ptrdiff_t>(at), count, Place{});
  if (step < kSlots || high >= kLast) {
    Restamp();
    return;
  }
  for (std::size_t i = 0; i < count; ++i) places_[at + i].stamp = low + step * (i + 1);
}

void BillPlaces::Erase(std::size_t at, std::size_t count) {
  places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(at),
                places_.begin() + static_cast<std::ptrdiff_t>(at + count));
}

void BillPlaces::Move(std::size_t from, std::size_t to) {
  if (from == to) return;
  const LineItems items = places_[from].items;
  // Once the line is gone, `to` counts among the lines left, so it is the final position. Its
  // items go back without In, which is the caller's to call.
  Erase(from, 1);
  Insert(to, 1);
  places_[to].items = items;
}

void BillPlaces::Restamp() {
  for (std::size_t i = 0; i < places_.size(); ++i) places_[i].stamp = (i + 1) * kGap;
  // `lines` and `many` stay, as new stamps do not change how many lines feed an item.
  for (First& first : firsts_) {
    first.at = kNowhere;
    first.open = false;
    first.few.clear();
  }
  open_.clear();
  for (const Place& place : places_) {
    for (std::uint8_t slot = 0; slot < place.items.count; ++slot) {
      First& first = firsts_[place.items.ids[slot]];
      first.at = std::min(first.at, place.stamp + slot);
      if (!first.many) first.few.push_back(place.stamp + slot);  // in order
    }
  }
  changed_.All();
}

void BillPlaces::Settle() const {
  std::size_t left = 0;
  std::uint64_t after = kNowhere;
  std::uint64_t until = 0;  // past every bound, when each open item has one
  for (const std::uint32_t id : open_) {
    First& first = firsts_[id];
    if (!first.open) continue;
    ++left;
    after = std::min(after, first.after);
    until = first.bound == kNowhere || until == kNowhere ? kNowhere : std::max(until, first.bound);
  }
  if (left > 0) {
    // One walk serves every open item: it starts after the earliest line lost and stops at the
    // last bound, or at the end of the list if an item has none.
    auto at = std::upper_bound(places_.begin(), places_.end(), after,
                               [](std::uint64_t stamp, const Place& p) { return stamp < p.stamp; });
    for (; at != places_.end() && left > 0 && at->stamp <= until; ++at) {
      for (std::uint8_t slot = 0; slot < at->items.count; ++slot) {
        First& first = firsts_[at->items.ids[slot]];
        // The walk may start before the line this item lost, and nothing up to there can be its
        // first.
        if (!first.open || at->stamp <= first.after) continue;
        first.open = false;
        first.at = std::min(at->stamp + slot, first.bound);
        --left;
      }
    }
    // Those whose bound came before any line found for them.
    for (const std::uint32_t id : open_) {
      First& first = firsts_[id];
      if (!first.open) continue;
      first.open = false;
      first.at = first.bound;
    }
  }
  open_.clear();
}

std::uint64_t BillPlaces::FirstOf(std::uint32_t id) const {
  if (!open_.empty()) Settle();
  return id < firsts_.size() ? firsts_[id].at : kNowhere;
}

Bill::Changes BillPlaces::TakeChanges() {
  auto [all, ids] = changed_.Take();
  return {all, std::move(ids)};
}

}  // namespace linelist
