#include "linelist/document/packed_texts.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace linelist {

namespace {

// The block starts with the count, shifted left by one, its lowest bit set
// when the ends take four bytes each rather than two.
using Head = std::uint32_t;

}  // namespace

PackedTexts::PackedTexts(std::span<const std::string_view> texts) {
  if (texts.empty()) return;
  if (texts.size() > std::numeric_limits<Head>::max() >> 1) {
    throw std::length_error("too many texts");
  }
  std::size_t characters = 0;
  for (const std::string_view text : texts) characters += text.size();
  const bool wide = characters > std::numeric_limits<std::uint16_t>::max();
  if (characters > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("texts too long");
  }
  const std::size_t width = wide ? 4 : 2;
  const std::size_t start = sizeof(Head) + texts.size() * width;
  block_ = std::make_unique_for_overwrite<char[]>(start + characters);
  const Head head = static_cast<Head>(texts.size() << 1) | (wide ? 1 : 0);
  std::memcpy(block_.get(), &head, sizeof head);
  char* end = block_.get() + sizeof(Head);
  char* text = block_.get() + start;
  std::size_t at = 0;
  for (const std::string_view t : texts) {
    if (!t.empty()) std::memcpy(text + at, t.data(), t.size());
    at += t.size();
    if (wide) {
      const auto e = static_cast<std::uint32_t>(at);
      std::memcpy(end, &e, sizeof e);
    } else {
      const auto e = static_cast<std::uint16_t>(at);
      std::memcpy(end, &e, sizeof e);
    }
    end += width;
  }
}

PackedTexts::PackedTexts(const PackedTexts& other) {
  if (!other.block_) return;
  const std::size_t bytes = other.Bytes();
  block_ = std::make_unique_for_overwrite<char[]>(bytes);
  std::memcpy(block_.get(), other.block_.get(), bytes);
}

PackedTexts& PackedTexts::operator=(const PackedTexts& other) {
  if (this != &other) *this = PackedTexts(other);
  return *this;
}

std::size_t PackedTexts::size() const {
  if (!block_) return 0;
  Head head;
  std::memcpy(&head, block_.get(), sizeof head);
  return head >> 1;
}

std::size_t PackedTexts::End(std::size_t i) const {
  Head head;
  std::memcpy(&head, block_.get(), sizeof head);
  const char* ends = block_.get() + sizeof(Head);
  if (head & 1) {
    std::uint32_t e;
    std::memcpy(&e, ends + i * 4, sizeof e);
    return e;
  }
  std::uint16_t e;
  std::memcpy(&e, ends + i * 2, sizeof e);
  return e;
}

std::size_t PackedTexts::Bytes() const {
  Head head;
  std::memcpy(&head, block_.get(), sizeof head);
  const std::size_t count = head >> 1;
  return sizeof(Head) + count * ((head & 1) ? 4 : 2) + End(count - 1);
}

std::string_view PackedTexts::operator[](std::size_t i) const {
  Head head;
  std::memcpy(&head, block_.get(), sizeof head);
  const std::size_t count = head >> 1;
  const char* text = block_.get() + sizeof(Head) + count * ((head & 1) ? 4 : 2);
  const std::size_t begin = i == 0 ? 0 : End(i - 1);
  return {text + begin, End(i) - begin};
}

}  // namespace linelist
