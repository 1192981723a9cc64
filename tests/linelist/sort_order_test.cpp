#include "linelist/document/sort_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The texts in the order SortedOrder puts them, by bars.
std::string Sorted(const std::vector<std::string>& texts, char separator, bool descending) {
  std::string out;
  for (std::size_t from : linelist::SortedOrder(texts, separator, descending)) {
    out += (out.empty() ? "" : "|") + texts[from];
  }
  return out;
}

TEST(SortedOrder, NumbersByValueThenTextsThenEmptyCellsLast) {
  const struct {
    const char* name;
    std::vector<std::string> texts;
    char separator;
    bool descending;
    const char* sorted;
  } cases[] = {
      {"numbers by value, not as text",
       {"100", "25", "1e2", "3.5", "-4"},
       '.',
       false,
       "-4|3.5|25|100|1e2"},
      {"descending, equal values keep their order",
       {"100", "25", "1e2", "3.5"},
       '.',
       true,
       "100|1e2|25|3.5"},
      {"numbers before texts, empty cells last",
       {"", "DN50", "80", " ", "50"},
       '.',
       false,
       "50|80|DN50|| "},
      {"descending: texts before numbers, empty cells still last",
       {"", "DN50", "80", "50"},
       '.',
       true,
       "DN50|80|50|"},
      {"a decimal comma where the list uses one", {"2,5", "10", "2,25"}, ',', false, "2,25|2,5|10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sorted(c.texts, c.separator, c.descending), c.sorted);
  }
}

TEST(SortedOrder, EqualTextsKeepTheirOrder) {
  // Which line went where shows in the positions, not the texts.
  const std::vector<std::string> texts{"b", "a", "b", "a", "7", "7"};
  EXPECT_EQ(linelist::SortedOrder(texts, '.', false), (std::vector<std::size_t>{4, 5, 1, 3, 0, 2}));
  EXPECT_EQ(linelist::SortedOrder(texts, '.', true), (std::vector<std::size_t>{0, 2, 1, 3, 4, 5}));
}

}  // namespace
