#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "linelist/lines/compute.h"
#include "linelist/lines/summary.h"
#include "linelist/words/change_log.h"
#include "linelist/words/columns.h"
#include "linelist/words/work.h"

// The bill of quantities (分部分项工程量清单) of GB 50856, appendix M: which
// item each computed line feeds, the items' codes, names, features, units
// and quantities, and beside each item its norm quantities (定额工程量).
//
// The contract, for every front end:
// - A Bill is made with the list's work defaults and bill settings
//   (ReadWorkDefaults), its summary brackets and decimal separator. When
//   any of them changes, make a new Bill and add the lines again.
// - Add(layout, fields, results, +1) counts one line in, Add(..., -1) takes
//   it out again with the same fields and results it was added with; a line
//   with an error, of no kind or feeding nothing counts for nothing. Each
//   call costs the line's few items, never a pass over the list, so a sheet
//   keeps its bill up to date per line changed, as its totals.
// - Add puts the items the line fed into a LineItems, if given: keep it per
//   line to number the bill in the list's order after lines move or go
//   (Rows(order)). Item ids stay the same for the Bill's life.
// - Rows() numbers the items in the order they were first added, which is
//   the list's order when lines were only ever added in that order (a file
//   read, tarvalin-batch). Rows(order) numbers them by the first line that
//   feeds each in order, the list's lines in the list's order.
// - Rows come sorted by their 12-digit code, their texts ready to show:
//   cheap to hold in a table model and read cell by cell (BillCells).
// - The items whose figures changed are logged (TakeChanges), for a view
//   that shows the bill without taking every item on each edit; Row gives
//   one item's row.
// Quantities are summed exactly, as integers of the lines' shown hundredths
// (areas, volumes) or of their lengths as typed, and rounded half up to two
// decimals only when a row is made.
namespace linelist {

// The work a line feeds an item by.
enum class Work { Painting, AntiCorrosion, Insulation, VapourBarrier, Jacket };

// The items a line fed, by their ids in the Bill that counted it.
struct LineItems {
  // Painting, insulation (one per layer of a pipe in layers), barrier and
  // jacket. A line with more layers keeps its first items; Rows(order)
  // numbers the rest after the items it found.
  static constexpr std::size_t kMost = 8;
  std::array<std::uint32_t, kMost> ids{};
  std::uint8_t count = 0;
  std::span<const std::uint32_t> Ids() const { return {ids.data(), count}; }
};

// One norm line of an item: its description, unit and quantity.
struct NormRow {
  std::string description;  // "管道刷油 红丹防锈漆 第一遍", "管道绝热 岩棉管壳 Φ57~108 δ≤60mm"
  std::string unit;      // "10m²", "m³"
  std::string quantity;  // "1.234": 10 m² to three decimals, m³ to two
};

// One row of the bill (表-08), ready to show.
struct BillRow {
  std::uint32_t id = 0;
  std::string code;                   // 12 digits: "031208002001"
  std::string name;                   // 项目名称, as the bill's edition names the item
  std::vector<std::string> features;  // "1.绝热材料品种：岩棉管壳", numbered, empty ones left out
  std::string unit;                   // "m", "m²", "m³"
  std::string quantity;               // two decimals, rounded half up: "12.50"
  std::int64_t hundredths = 0;  // the same as a number
  long lines = 0;               // the lines that feed it
  std::vector<NormRow> norm;
  // The features as one cell: the numbered lines joined by line ends.
  std::string FeatureText() const;
};

// What a line fed one item with, for a calculation sheet's "计入" rows.
struct LineFeed {
  Work work;
  std::string code9;     // the item's 9 digits; the row's code gives the 12
  std::uint32_t id = 0;  // the item in the Bill
  std::string quantity;  // what this line adds, as the line shows it: "0.25", "12.5"
  std::string unit;
};

// Which item a kind of line feeds by one kind of work, as the bill's
// edition names and measures it: the one table of the bill's choices
// (docs/bill.md).
struct FeedRule {
  Kind kind;
  Work work;
  std::string_view code;                // 9 digits
  std::string_view name2013, name2024;  // 项目名称
};
std::span<const FeedRule> FeedRules();

class Bill {
 public:
  Bill(WorkDefaults defaults = {}, SummaryBrackets brackets = {}, char decimalSeparator = '.');
  // A copy's items name their features by the copy's own keys; a move
  // keeps the keys where they are.
  Bill(const Bill& other);
  Bill& operator=(const Bill& other);
  Bill(Bill&&) = default;
  Bill& operator=(Bill&&) = default;

  // Counts a computed line in (sign 1) or out (sign -1). fields as laid out
  // by layout, results what Compute gave for them.
  void Add(const Layout& layout, std::span<const std::string_view> fields, const Results& results,
           int sign = 1, LineItems* items = nullptr);
  void Add(const Layout& layout, std::span<const std::string> fields, const Results& results,
           int sign = 1, LineItems* items = nullptr);

  // What one line feeds, without counting it: its items' ids are those it
  // has once added (an item no line has fed yet has none: id 0 and no
  // row). For the calculation sheet's rows under a line.
  std::vector<LineFeed> FeedsOf(const Layout& layout, std::span<const std::string_view> fields,
                                const Results& results) const;
  std::vector<LineFeed> FeedsOf(const Layout& layout, std::span<const std::string> fields,
                                const Results& results) const;

  // The rows, numbered in the order their items were first added.
  std::vector<BillRow> Rows() const;
  // The rows, numbered in the order of the lines given, each line's items
  // as Add gave them.
  std::vector<BillRow> Rows(std::span<const LineItems> order) const;

  // A row by its item and its place among its code's items, for a reader
  // that makes the rows one at a time rather than holding them all.
  struct Numbered {
    std::uint32_t id = 0;
    std::uint32_t number = 0;  // from 1: the last digits of the row's code
  };
  // The rows in the order Rows() and Rows(order) give them.
  std::vector<Numbered> Order() const;
  std::vector<Numbered> Order(std::span<const LineItems> order) const;
  // The items given, in the order given (each fed), numbered.
  std::vector<Numbered> OrderOf(std::span<const std::uint32_t> firsts) const {
    return Ordered(firsts);
  }
  // With its norm lines, or without for a reader that shows only the row.
  BillRow Row(const Numbered& numbered, bool norm = true) const;
  // The row's 12-digit code and its name, without its features and norm.
  std::pair<std::string, std::string> Named(const Numbered& numbered) const;

  // The items whose quantities or lines changed since this was last asked
  // (every item the first time, and when too many changed to list), each
  // once, by id.
  struct Changes {
    bool all = false;
    std::vector<std::uint32_t> ids;
  };
  Changes TakeChanges();
  // Ids are below Ids(); an item is a row while a line feeds it.
  std::uint32_t Ids() const { return static_cast<std::uint32_t>(items_.size()); }
  bool Fed(std::uint32_t id) const { return id > 0 && id < items_.size() && items_[id].lines > 0; }
  // An item's 9 digits, as a number ordered as the texts are; 0 for an id
  // the bill never gave.
  std::uint32_t CodeNumberOf(std::uint32_t id) const;
  // How many lines an item's features are shown in, fed or not.
  std::size_t FeatureLines(std::uint32_t id) const {
    return id < items_.size() && items_[id].key != nullptr ? items_[id].Features().size() : 0;
  }

  const WorkDefaults& Defaults() const { return defaults_; }

 private:
  // A long list of random sizes makes tens of thousands of items and norm
  // lines, held while a calculation sheet is made: what names them is kept
  // once, in the item's key, or is the rules' own text.
  struct Norm {
    __int128 sum{};  // in units of 10^-9 of its unit
    std::string description;
    std::string_view unit;
    long lines = 0;
    int places;  // the decimals it is shown to
  };
  struct Item {
    __int128 sum{};  // the bill quantity in units of 10^-9 of its unit
    std::string code;
    std::string_view name;
    std::string unit;
    const std::string* key = nullptr;  // in ids_: the code and the features
    long lines = 0;
    long beyond = 0;  // lines whose length the bill cannot sum: no quantity shown
    std::vector<Norm> norm;
    std::vector<std::string> Features() const;
  };
  struct Contribution;
  std::vector<Contribution> Contributions(const Layout& layout,
                                          std::span<const std::string_view> fields,
                                          const Results& results) const;
  std::vector<Numbered> Ordered(std::span<const std::uint32_t> firsts) const;
  std::vector<std::uint32_t> Firsts(std::span<const LineItems> order) const;

  WorkDefaults defaults_;
  SummaryBrackets brackets_;
  char separator_;
  std::unordered_map<std::string, std::uint32_t> ids_;  // by code and features
  std::deque<Item> items_;            // by id, 0 unused; grows without moving its items
  ChangeLog<std::uint32_t> changed_;  // since last taken
};

// The bill as a table (表-08): its captions and a row's cells as shown. The
// money columns (综合单价, 合价, 其中：暂估价) are empty for a pricing suite.
inline constexpr std::size_t kBillColumns = 9;
const std::array<std::string_view, kBillColumns>& BillCaptions();
// 序号 is the row's place, from 1.
std::array<std::string, kBillColumns> BillCells(const BillRow& row, std::size_t number);

}  // namespace linelist
