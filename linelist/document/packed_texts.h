#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace linelist {

// Texts held in one block of memory: their count, where each ends, then
// their characters. A line of a long list keeps its fields and results so,
// at one allocation and a few bytes a text beyond the characters, where a
// std::string each costs 32 bytes and often a block of its own.
class PackedTexts {
 public:
  PackedTexts() = default;  // no texts
  explicit PackedTexts(std::span<const std::string_view> texts);
  PackedTexts(const PackedTexts& other);
  PackedTexts(PackedTexts&&) noexcept = default;
  PackedTexts& operator=(const PackedTexts& other);
  PackedTexts& operator=(PackedTexts&&) noexcept = default;

  std::size_t size() const;
  // Text i, i < size(); valid while this holds it.
  std::string_view operator[](std::size_t i) const;

 private:
  std::size_t End(std::size_t i) const;
  std::size_t Bytes() const;

  std::unique_ptr<char[]> block_;  // none for no texts
};

}  // namespace linelist
