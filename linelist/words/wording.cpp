#include "linelist/words/wording.h"

#include <optional>

#include "linelist/words/pipe_series.h"
#include "linelist/words/properties.h"
#include "linelist/words/results.h"

namespace linelist {

namespace {

std::string Quoted(const std::string& text, Language language) {
  return language == Language::English ? "'" + text + "'" : "“" + text + "”";
}

// "pipe, vessel, …, 管道, 设备 or …": every name the kind column accepts.
std::string KindNames(Language language) {
  const std::span<const KindNaming> kinds = Kinds();
  std::string out;
  if (language == Language::Chinese) {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      out += i == 0 ? "" : i + 1 == kinds.size() ? "或" : "、";
      out += kinds[i].caption;
    }
    return out;
  }
  const std::size_t count = kinds.size() * 2;
  for (std::size_t i = 0; i < count; ++i) {
    const KindNaming& k = kinds[i % kinds.size()];
    out += i == 0 ? "" : i + 1 == count ? " or " : ", ";
    out += i < kinds.size() ? k.name : k.caption;
  }
  return out;
}

std::string KindWord(Kind kind) {
  for (const KindNaming& k : Kinds()) {
    if (k.kind == kind) return std::string(k.caption);
  }
  return {};
}

// A column or property by its name as the language shows it.
std::string Named(const std::string& column, Language language) {
  if (language == Language::English) return column;
  if (column == kWholeLine) return "整行";
  if (const auto property = PropertyNamed(column)) return std::string(PropertyCaption(*property));
  for (const ResultColumn& result : kResultColumns) {
    if (result.name == column) return std::string(result.caption);
  }
  return SheetCaption(column);
}

// The column a line gives its own rule in, for a default property; none for
// the pipe series, which is the list's alone.
std::optional<Column> OwnColumn(const std::string& property) {
  const auto named = PropertyNamed(property);
  if (named == Property::DefaultEdition) return Column::Edition;
  if (named == Property::DefaultHeadFactor) return Column::HeadFactor;
  return std::nullopt;
}

// Faults of a file as a whole, worded without a column before them.
bool OfTheFile(Reason reason) {
  switch (reason) {
    case Reason::NoHeader:
    case Reason::RepeatedColumn:
    case Reason::MissingColumn:
    case Reason::StrayQuote:
    case Reason::UnendedQuote:
    case Reason::RecordTooLong:
    case Reason::TooManyColumns:
    case Reason::Other:
      return true;
    default:
      return false;
  }
}

std::string English(const Fault& f) {
  const std::string text = Quoted(f.text, Language::English);
  switch (f.reason) {
    case Reason::Empty:
      return "empty";
    case Reason::NotANumber:
      return text + " is not a valid floating point value";
    case Reason::InvalidOperation:
      return quantities::kInvalidOperation;
    case Reason::Overflow:
      return quantities::kOverflow;
    case Reason::NotPositive:
      return text + " is not a positive number";
    case Reason::NotZeroOrMore:
      return text + " is not a number of 0 or more";
    case Reason::NotWholeZeroOrMore:
      return text + " is not a whole number of 0 or more";
    case Reason::NotTracing:
      return text + " is not single or wide";
    case Reason::NotDnSize:
      return text + " is not a DN size of the " + f.other + " series";
    case Reason::NotSeries:
      return text + " is not metric or iso";
    case Reason::NotNozzleItem:
      return text + " is not an item like 500x200";
    case Reason::NotAngle:
      return text + " is not 90 or 45";
    case Reason::NotEdition:
      return text + " is not 2000 or 2015";
    case Reason::NotKind:
      return text + " is not " + KindNames(Language::English);
    case Reason::NotOfKind:
      return text + " given, but a " + std::string(KindName(f.kind)) + " has no " + f.column;
    case Reason::NotCoating:
      return text +
             " is not a paint with its coats or film, like 红丹防锈漆2遍 or 环氧富锌底漆80μm";
    case Reason::NotRustGrade:
      return text + " is not St2, St3, Sa1, Sa2, Sa2½ (Sa2.5) or Sa3";
    case Reason::NotCoatingItem:
      return text + " is not 刷油 (painting) or 防腐蚀 (anti-corrosion)";
    case Reason::NotBoqStandard:
      return text + " is not 2013 or 2024";
    case Reason::NotBoqUnit:
      return text + " is not m2 or m";
    case Reason::NotLayered:
      return text + " gives layers, but only a pipe's insulation is taken in layers";
    case Reason::NoDuctFormula:
      return "the 2000 edition prints no formula for ducts; a duct is taken by the 2015 edition";
    case Reason::NotTracingPair:
      return text + " is not one tracing diameter or two like 25+32";
    case Reason::NoWidePair:
      return text +
             " given for two tracing pipes of different sizes, which the norm takes at "
             "most 90° apart only (single)";
    case Reason::NotLayerBase:
      return text + " is not norm (D + 2.1δ) or outer (D + 2δ)";
    case Reason::BadBytes:
      return "bytes that are not UTF-8, shown as U+FFFD";
    case Reason::TooManyFields:
      return "it has " + std::to_string(f.count) + " fields, the header " + std::to_string(f.limit);
    case Reason::TotalBeyondRange:
      return "the total is beyond the range a result can show";
    case Reason::NoHeader:
      return "no header line";
    case Reason::RepeatedColumn:
      return "the header names the " + f.column + " column twice";
    case Reason::MissingColumn:
      return "the header has no " + f.column + " column" +
             (f.count == 1 ? " (its columns are not separated by commas)" : "");
    case Reason::NotListDefault: {
      const std::string first = f.other.empty() ? "none" : Quoted(f.other, Language::English);
      const std::string said =
          text + " is not the list's default, which its first line gives (" + first + ")";
      // The series is the list's alone; a line may have its own edition and head factor.
      const auto own = OwnColumn(f.column);
      return own ? said + "; a line's own rule goes in " + std::string(ColumnName(*own)) : said;
    }
    case Reason::NotListValue: {
      const std::string first = f.other.empty() ? "none" : Quoted(f.other, Language::English);
      return text + " differs from the list's value on its first line (" + first +
             "); a list has one";
    }
    case Reason::TooManyColumns:
      return std::to_string(f.count) + " columns; a list holds at most " + std::to_string(f.limit);
    case Reason::NotBrackets:
      return text + " is not a list of brackets like pipe d 57 108 t 40";
    case Reason::StrayQuote:
      return "malformed CSV: a quote inside a field that does not start with one, or text after a "
             "closing quote";
    case Reason::UnendedQuote:
      return "malformed CSV: a quoted field never ends";
    case Reason::RecordTooLong:
      return "a record longer than 1 MiB (an unterminated quote?)";
    case Reason::Other:
      break;
  }
  return f.text;
}

std::string Chinese(const Fault& f) {
  const std::string text = Quoted(f.text, Language::Chinese);
  switch (f.reason) {
    case Reason::Empty:
      return "未填写";
    case Reason::NotANumber:
      return text + "不是有效的数字";
    case Reason::InvalidOperation:
      return "无法计算：运算没有有效的结果";
    case Reason::Overflow:
      return "无法计算：数值超出可计算的范围";
    case Reason::NotPositive:
      return text + "不是正数";
    case Reason::NotZeroOrMore:
      return text + "不是 0 或更大的数";
    case Reason::NotWholeZeroOrMore:
      return text + "不是 0 或更大的整数";
    case Reason::NotTracing:
      return text + "不是 single（单根）或 wide（间隔）";
    case Reason::NotDnSize: {
      const auto series = PipeSeriesNamed(f.other);
      return text + "不是" + std::string(series ? PipeSeriesCaption(*series) : f.other) +
             "中的 DN 规格";
    }
    case Reason::NotSeries:
      return text + "不是 metric（公制系列）或 iso（ISO 系列）";
    case Reason::NotNozzleItem:
      return text + "不是形如 500x200 的管口";
    case Reason::NotAngle:
      return text + "不是 90 或 45";
    case Reason::NotEdition:
      return text + "不是 2000 或 2015";
    case Reason::NotKind:
      return text + "不是" + KindNames(Language::Chinese);
    case Reason::NotOfKind:
      return "填了" + text + "，但" + KindWord(f.kind) + "没有" +
             Named(f.column, Language::Chinese);
    case Reason::NotCoating:
      return text + "不是油漆品种加遍数或漆膜厚度（如 红丹防锈漆2遍、环氧富锌底漆80μm）";
    case Reason::NotRustGrade:
      return text + "不是除锈级别 St2、St3、Sa1、Sa2、Sa2½（Sa2.5）或 Sa3";
    case Reason::NotCoatingItem:
      return text + "不是 刷油 或 防腐蚀";
    case Reason::NotBoqStandard:
      return text + "不是 2013 或 2024";
    case Reason::NotBoqUnit:
      return text + "不是 m2 或 m";
    case Reason::NotLayered:
      return text + "是分层厚度，但只有管道的绝热层按层计算";
    case Reason::NoDuctFormula:
      return "2000 年版定额计算式没有风管的公式，风管按 2015 年版计算";
    case Reason::NotTracingPair:
      return text + "不是一根伴热管的直径，也不是两根的（如 25+32）";
    case Reason::NoWidePair:
      return "填了" + text + "，但两根规格不同的伴热管定额只给夹角≤90°（单管）的算法";
    case Reason::NotLayerBase:
      return text + "不是 norm（定额式 D + 2.1δ）或 outer（内层外径 D + 2δ）";
    case Reason::BadBytes:
      return "含有不是 UTF-8 的字节，已显示为 U+FFFD";
    case Reason::TooManyFields:
      return "有 " + std::to_string(f.count) + " 个字段，表头只有 " + std::to_string(f.limit) +
             " 个";
    case Reason::TotalBeyondRange:
      return "合计超出结果能显示的范围";
    case Reason::NoHeader:
      return "没有表头行";
    case Reason::RepeatedColumn:
      return "表头两次列出 " + Named(f.column, Language::Chinese) + " 列";
    case Reason::MissingColumn:
      return "表头缺少 " + Named(f.column, Language::Chinese) + " 列" +
             (f.count == 1 ? "（各列之间不是用逗号分隔的）" : "");
    case Reason::NotListDefault: {
      const std::string first = f.other.empty() ? "未填写" : Quoted(f.other, Language::Chinese);
      const std::string said = text + "不是清单的默认值（由第一行给出：" + first + "）";
      const auto own = OwnColumn(f.column);
      return own ? said + "；一行自己的规则应填在" +
                       Named(std::string(ColumnName(*own)), Language::Chinese) + "列"
                 : said;
    }
    case Reason::NotListValue: {
      const std::string first = f.other.empty() ? "未填写" : Quoted(f.other, Language::Chinese);
      return text + "与第一行给出的值（" + first + "）不同：一个清单只有一个";
    }
    case Reason::TooManyColumns:
      return "有 " + std::to_string(f.count) + " 列，一个清单最多 " + std::to_string(f.limit) +
             " 列";
    case Reason::NotBrackets:
      return text + "不是汇总分档（如 pipe d 57 108 t 40）";
    case Reason::StrayQuote:
      return "CSV 格式错误：引号出现在字段中间，或右引号之后还有文字";
    case Reason::UnendedQuote:
      return "CSV 格式错误：引号没有结束";
    case Reason::RecordTooLong:
      return "一条记录超过 1 MiB（引号没有结束？）";
    case Reason::Other:
      break;
  }
  return f.text;
}

}  // namespace

ListError::ListError(long line, Fault fault)
    : std::runtime_error(FaultText(fault, Language::English)),
      line(line),
      fault(std::move(fault)) {}

FaultError::FaultError(Fault fault)
    : std::runtime_error(FaultText(fault, Language::English)), fault_(std::move(fault)) {}

std::string Wording(const Fault& fault, Language language) {
  return language == Language::English ? English(fault) : Chinese(fault);
}

std::string ColumnWording(const Fault& fault, Language language) {
  return OfTheFile(fault.reason) ? std::string() : Named(fault.column, language);
}

std::string FaultText(const Fault& fault, Language language) {
  const std::string column = ColumnWording(fault, language);
  if (column.empty()) return Wording(fault, language);
  return column + (language == Language::English ? ": " : "：") + Wording(fault, language);
}

Fault FaultOf(const quantities::Error& error, std::string column) {
  Fault fault;
  fault.column = std::move(column);
  switch (error.kind()) {
    case quantities::Error::Kind::NotANumber:
      fault.reason = Reason::NotANumber;
      fault.text = error.text();
      break;
    case quantities::Error::Kind::InvalidOperation:
      fault.reason = Reason::InvalidOperation;
      break;
    case quantities::Error::Kind::Overflow:
      fault.reason = Reason::Overflow;
      break;
  }
  return fault;
}

}  // namespace linelist
