#include "linelist/document/packed_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Unpacked(const linelist::PackedTexts& packed) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < packed.size(); ++i) texts.emplace_back(packed[i]);
  return texts;
}

// Each set of texts comes back as it went in, byte for byte, whole and as a
// copy: empty ones between others, bytes past ASCII, and texts of more
// characters than two-byte ends can place.
TEST(PackedTexts, GivesBackEveryTextAsItWasPacked) {
  const std::string wide(70000, 'x');
  const struct {
    const char* name;
    std::vector<std::string> texts;
  } cases[] = {
      {"none", {}},
      {"one empty text", {""}},
      {"a line with empty fields between and at the end",
       {"pipe", "", "DN50", "12.5", "", "\xEF\xBF\xBD", ""}},
      {"a text with a NUL and a comma", {std::string("a\0b", 3), "x,y"}},
      {"more characters than 65,535", {"pipe", wide, "", "12", wide + "y"}},
      {"exactly 65,535 characters", {std::string(65535, 'a'), ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string_view> views(c.texts.begin(), c.texts.end());
    const linelist::PackedTexts packed(views);
    EXPECT_EQ(Unpacked(packed), c.texts);
    linelist::PackedTexts copy(packed);
    EXPECT_EQ(Unpacked(copy), c.texts);
    linelist::PackedTexts assigned(std::vector<std::string_view>{"old", "texts"});
    assigned = copy;
    copy = linelist::PackedTexts();  // the copy owns its own block
    EXPECT_EQ(Unpacked(assigned), c.texts);
    EXPECT_EQ(copy.size(), 0u);
  }
}

}  // namespace
