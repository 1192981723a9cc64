#include "linelist/document/sort_order.h"

#include <algorithm>
#include <numeric>

#include "quantities/quantities.h"

namespace linelist {

namespace {

struct Key {
  enum Group { Number, Text, Empty } group;
  quantities::Number value = 0;
  const std::string* text = nullptr;
};

Key KeyOf(const std::string& text, char separator) {
  if (text.find_first_not_of(' ') == std::string::npos) return {Key::Empty};
  try {
    return {Key::Number, quantities::ParseNumber(text, separator)};
  } catch (const quantities::Error&) {
    return {Key::Text, 0, &text};
  }
}

}  // namespace

std::vector<std::size_t> SortedOrder(const std::vector<std::string>& texts, char decimalSeparator,
                                     bool descending) {
  std::vector<Key> keys;
  keys.reserve(texts.size());
  for (const std::string& text : texts) keys.push_back(KeyOf(text, decimalSeparator));
  std::vector<std::size_t> order(texts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const Key& x = keys[a];
    const Key& y = keys[b];
    if (x.group == Key::Empty || y.group == Key::Empty) {
      return y.group == Key::Empty && x.group != Key::Empty;
    }
    if (x.group != y.group) return (x.group < y.group) != descending;
    if (x.group == Key::Number) return descending ? y.value < x.value : x.value < y.value;
    return descending ? *y.text < *x.text : *x.text < *y.text;
  });
  return order;
}

}  // namespace linelist
