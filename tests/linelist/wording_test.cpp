#include "linelist/words/wording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linelist/document/document.h"
#include "linelist/lines/compute.h"
#include "linelist/words/fault.h"
#include "support/Files.h"

// Faults worded in both languages from the same facts: the English words are
// the batch tool's (its fixtures hold them all), the Chinese the windows'.
namespace {

const std::vector<std::string> kHeader = {"kind",    "diameter", "length",     "thickness",
                                          "heads",   "nozzles",  "angle",      "tracing_diameter",
                                          "tracing", "edition",  "head_factor"};

linelist::Results Line(std::vector<std::string> fields) {
  fields.resize(kHeader.size());
  return linelist::Compute(linelist::LayoutOf(kHeader), fields, '.');
}

TEST(Wording, ALinesFaultInEnglishAndChinese) {
  struct Case {
    std::vector<std::string> fields;
    const char* english;
    const char* chinese;
  } cases[] = {
      {{"pipe", "100", "1o", "50"},
       "length: '1o' is not a valid floating point value",
       "长度（管道 m／设备 mm）：“1o”不是有效的数字"},
      {{"pipe", "100", "", "50"}, "length: empty", "长度（管道 m／设备 mm）：未填写"},
      {{"pipe", "1e4931", "1e4931", "50"},
       "diameter: Floating point overflow",
       "直径(mm)：无法计算：数值超出可计算的范围"},
      {{"pipe", "1e4000", "10", "50"},
       "diameter: Invalid floating point operation",
       "直径(mm)：无法计算：运算没有有效的结果"},
      {{"tank", "100", "10", "50"},
       "kind: 'tank' is not pipe, vessel, valve, flange, elbow, dome, turnup, duct, 管道, 设备, "
       "阀门, 法兰, 弯头, 拱顶, 法兰翻边 or 风管",
       "类型：“tank”不是管道、设备、阀门、法兰、弯头、拱顶、法兰翻边或风管"},
      {{"valve", "100", "5", "50"},
       "length: '5' given, but a valve has no length",
       "长度（管道 m／设备 mm）：填了“5”，但阀门没有长度（管道 m／设备 mm）"},
      {{"elbow", "100", "", "50", "", "", "30"},
       "angle: '30' is not 90 or 45",
       "弯头角度(°)：“30”不是 90 或 45"},
      {{"vessel", "1000", "3000", "50", "", "500-200"},
       "nozzles: '500-200' is not an item like 500x200",
       "人孔、管口：“500-200”不是形如 500x200 的管口"},
      {{"pipe", "100", "10", "50", "", "", "", "32", "loose"},
       "tracing: 'loose' is not single or wide",
       "伴热方式：“loose”不是 single（单根）或 wide（间隔）"},
      {{"pipe", "100", "10", "50", "", "", "", "", "", "2010"},
       "edition: '2010' is not 2000 or 2015",
       "定额版本：“2010”不是 2000 或 2015"},
      {{"vessel", "1000", "3000", "50", "", "", "", "", "", "", "0"},
       "head_factor: '0' is not a positive number",
       "封头系数：“0”不是正数"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    const linelist::Results r = Line(c.fields);
    EXPECT_EQ(linelist::ErrorText(r), c.english);
    EXPECT_EQ(linelist::ErrorText(r, linelist::Language::Chinese), c.chinese);
  }
}

TEST(Wording, AFilesFaultInEnglishAndChinese) {
  support::TempDir temp("wording");
  struct Case {
    const char* bytes;
    long line;  // 0: no line
    const char* english;
    const char* chinese;
  } cases[] = {
      {"kind,diameter,length\n", 0, "the header has no thickness column",
       "表头缺少 绝热层厚度(mm) 列"},
      {"kind;diameter;thickness\n", 0,
       "the header has no kind column (its columns are not separated by commas)",
       "表头缺少 类型 列（各列之间不是用逗号分隔的）"},
      {"kind,diameter,thickness,管道直径(mm)\n", 0, "the header names the diameter column twice",
       "表头两次列出 直径(mm) 列"},
      {"", 0, "no header line", "没有表头行"},
      {"kind,diameter,thickness\npipe,\"100,50\n", 2, "malformed CSV: a quoted field never ends",
       "CSV 格式错误：引号没有结束"},
      {"kind,diameter,thickness,default_edition\npipe,1,1,2000\npipe,1,1,2015\n", 3,
       "default_edition: '2015' is not the list's default, which its first line gives ('2000'); "
       "a line's own rule goes in edition",
       "默认定额版本：“2015”不是清单的默认值（由第一行给出：“2000”）；一行自己的规则应填在定额版本"
       "列"},
      {"kind,diameter,thickness,default_head_factor\npipe,1,1,x\n", 2,
       "default_head_factor: 'x' is not a valid floating point value",
       "默认封头系数：“x”不是有效的数字"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    const std::filesystem::path path = temp / "list.csv";
    support::WriteFile(path, c.bytes);
    try {
      linelist::Document::Read(path.string(), '.');
      ADD_FAILURE() << "read";
    } catch (const linelist::ListError& e) {
      EXPECT_EQ(e.line, c.line);
      EXPECT_EQ(e.what(), std::string(c.english));
      EXPECT_EQ(linelist::FaultText(e.fault, linelist::Language::Chinese), c.chinese);
    } catch (const linelist::FaultError& e) {
      EXPECT_EQ(c.line, 0);
      EXPECT_EQ(e.what(), std::string(c.english));
      EXPECT_EQ(linelist::FaultText(e.fault(), linelist::Language::Chinese), c.chinese);
    }
  }
}

}  // namespace
