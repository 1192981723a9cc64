#include "linelist/document/tsv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Cells as spreadsheets put them on the clipboard, and where pasted cells go.
namespace {

using Records = std::vector<std::vector<std::string>>;

TEST(Tsv, ReadsRecordsAsSpreadsheetsCopyThem) {
  const struct {
    const char* name;
    std::string text;
    Records records;
  } cases[] = {
      {"nothing", "", {}},
      {"LF", "a\tb\nc\td\n", {{"a", "b"}, {"c", "d"}}},
      {"CRLF, records of different widths", "a\tb\r\nc\r\n", {{"a", "b"}, {"c"}}},
      {"no line end after the last record", "a\tb", {{"a", "b"}}},
      {"an empty line inside is a record of one empty cell", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
      {"empty cells", "\t\t\n", {{"", "", ""}}},
      {"quoted: a tab, a line break, a doubled quote",
       "\"x\ty\"\t\"two\nlines\"\t\"say \"\"hi\"\"\"\r\n",
       {{"x\ty", "two\nlines", "say \"hi\""}}},
      {"a quote inside a cell is the user's", "5\"\tDN\"50\"\n", {{"5\"", "DN\"50\""}}},
      {"a CR without LF stays in its cell", "a\rb\tc\n", {{"a\rb", "c"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(linelist::ParseTsv(c.text), c.records);
  }
}

TEST(Tsv, WritesCellsThatNeedItQuotedAndReadsThemBack) {
  const Records records = {{"P-1", "a\tb", ""}, {"say \"hi\"", "two\nlines", "cr\rhere"}, {}};
  const std::string text = linelist::FormatTsv(records);
  EXPECT_EQ(text,
            "P-1\t\"a\tb\"\t\n"
            "\"say \"\"hi\"\"\"\t\"two\nlines\"\t\"cr\rhere\"\n"
            "\n");
  Records back = records;
  back.back() = {""};  // an empty record reads back as one empty cell
  EXPECT_EQ(linelist::ParseTsv(text), back);
}

// The sheet's columns, and the columns a block without a header fills: from
// the current cell on.
const std::vector<std::string> kHeader = {"kind",      "line",  "diameter", "length",
                                          "thickness", "notes", "extra"};
const std::vector<int> kFromDiameter = {2, 3, 4, 5, 6};

TEST(Tsv, AFirstRecordNamingColumnsSendsEachCellToItsColumn) {
  const struct {
    const char* name;
    std::vector<std::string> first;
    bool header;
    std::vector<int> target;
  } cases[] = {
      {"by the columns' own names, in any order", {"thickness", "kind"}, true, {4, 0}},
      {"by the sheet's captions", {"类型", "管线号/位号", "直径(mm)", "备注"}, true, {0, 1, 2, 5}},
      {"by the calculator's captions, any case",
       {"管道直径(mm)", "保温层厚度(mm)", "KIND"},
       true,
       {2, 4, 0}},
      {"a column of the list's own", {"extra", "length"}, true, {6, 3}},
      {"a named column among unknown ones", {"colour", "diameter", ""}, true, {-1, 2, -1}},
      {"figures, not names: the cells fill the columns from the current one",
       {"pipe", "100", "10"},
       false,
       {2, 3, 4}},
      {"wider than the columns left", {"1", "2", "3", "4", "5", "6"}, false, {2, 3, 4, 5, 6, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> target = {99};
    EXPECT_EQ(linelist::PastedColumns(kHeader, {c.first, {"x"}}, kFromDiameter, target), c.header);
    EXPECT_EQ(target, c.target);
  }
  std::vector<int> target = {99};
  EXPECT_FALSE(linelist::PastedColumns(kHeader, {}, kFromDiameter, target));
  EXPECT_TRUE(target.empty());
}

TEST(Tsv, APlainSizeUnderADnHeaderGoesIntoAColumnOfMillimetresAsADnSize) {
  const struct {
    const char* name;
    const char* pasted;
    const char* list;
    const char* cell;
    const char* becomes;
  } cases[] = {
      {"DN over diameter", "DN", "diameter", "50", "DN50"},
      {"公称直径 over 直径(mm), spaces around", "公称直径", "直径(mm)", " 80 ", "DN80"},
      {"full-width figures", "dn", "diameter", "５０", "DN５０"},
      {"already a DN size", "DN", "diameter", "DN25", "DN25"},
      {"not a whole number: no DN size, as in the file", "DN", "diameter", "57.5", "DN57.5"},
      {"words stay words", "DN", "diameter", "见图", "见图"},
      {"empty", "DN", "diameter", "", ""},
      {"into a list of DN sizes: as it is", "DN", "公称直径", "50", "50"},
      {"millimetres into a list of DN sizes: a DN size stays one", "外径", "公称直径", "DN50",
       "DN50"},
      {"a header of millimetres", "外径", "diameter", "50", "50"},
      {"another column", "DN", "length", "50", "50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(linelist::PastedCell(c.pasted, c.list, c.cell), c.becomes);
  }
  // A figure in millimetres has no place in a column of DN sizes.
  for (const char* mm : {"57", "57.5", " ５７ "}) {
    SCOPED_TRACE(mm);
    EXPECT_EQ(linelist::PastedCell("外径", "公称直径", mm), std::nullopt);
    EXPECT_EQ(linelist::PastedCell("diameter", "DN", mm), std::nullopt);
  }
}

}  // namespace
