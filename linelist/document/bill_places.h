#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "linelist/lines/bill.h"

namespace linelist {

// Where each item of a bill first appears among a document's lines, kept as
// lines change: the bill numbers its items in that order (Bill::Rows(order)),
// and a view showing the bill must know when an item's place moves without
// walking every line on each edit.
//
// It holds one place per line, in the lines' order: the items the line fed
// (as Bill::Add gave them) and a stamp that orders the lines. Stamps are
// spread out, so that lines put between others take stamps between theirs
// and no other line's stamp changes; only when no room is left are all
// lines stamped anew (and every item's place then reported changed).
//
// An item's place (First) is its first line's stamp with the item's slot
// among that line's items, so two items that first appear in one line keep
// the order the line fed them in. An item no line records (beyond
// LineItems::kMost) has no place: kNowhere.
class BillPlaces {
 public:
  static constexpr std::uint64_t kNowhere = ~std::uint64_t{0};

  // count lines, each feeding nothing yet.
  explicit BillPlaces(std::size_t count = 0);

  std::size_t Size() const { return places_.size(); }
  // The items line at feeds: set them (Bill::Add's LineItems), then In(at).
  LineItems& ItemsAt(std::size_t at) { return places_[at].items; }
  const LineItems& ItemsAt(std::size_t at) const { return places_[at].items; }

  // Puts line at's items into the order, or takes them out (before its
  // items change or it goes).
  void In(std::size_t at);
  void Out(std::size_t at);
  // Places for count lines before at, feeding nothing; the lines there are
  // taken out first (Out) by whoever removes them.
  void Insert(std::size_t at, std::size_t count);
  void Erase(std::size_t at, std::size_t count);
  // Moves one place so that it ends up at to; the line must be out.
  void Move(std::size_t from, std::size_t to);

  // An item's place: lower comes first. Settles what the last changes left
  // open (an item whose first line went: the next line that feeds it, found
  // by looking forward from there once, for all such items together).
  std::uint64_t FirstOf(std::uint32_t id) const;

  // The items whose place changed since last asked, each once; all of them
  // after the lines were stamped anew.
  Bill::Changes TakeChanges();

 private:
  struct Place {
    std::uint64_t stamp;  // a multiple of 8: the low bits are an item's slot
    LineItems items;
  };
  struct First {
    std::uint64_t at = kNowhere;  // stamp and slot
    std::uint32_t lines = 0;      // the places that record the item
    // An item of a few lines keeps where each is, in order, so that the
    // next is known when the first goes: in a list of random sizes the
    // next line of such an item is tens of thousands of lines on. An item
    // of many (past kFew) keeps none, its next line being near.
    bool many = false;
    std::vector<std::uint64_t> few;
    // Its first line went while others still feed it: the first is the
    // next after `after`, or `bound` (a line counted in since) if sooner.
    bool open = false;
    std::uint64_t after = 0;
    std::uint64_t bound = kNowhere;
  };
  static constexpr std::size_t kFew = 32;

  First& FirstFor(std::uint32_t id);
  void Changed(std::uint32_t id);
  void Settle() const;
  // Stamps every line anew and finds every item's first line again.
  void Restamp();

  std::deque<Place> places_;
  mutable std::vector<First> firsts_;  // by item id
  mutable std::vector<std::uint32_t> open_;
  ChangeLog<std::uint32_t> changed_;
};

}  // namespace linelist
