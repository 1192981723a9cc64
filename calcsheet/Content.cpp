#include "calcsheet/Content.h"

#include <optional>
#include <string_view>

#include "linelist/document/document.h"
#include "linelist/document/sheet_rules.h"
#include "linelist/lines/bill.h"
#include "linelist/lines/derivation.h"
#include "linelist/lines/summary.h"
#include "linelist/words/columns.h"
#include "linelist/words/wording.h"
#include "linelist/words/work.h"
#include "quantities/shown.h"

namespace calcsheet {

namespace {

using linelist::Column;
using linelist::Kind;

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A known input under the caption of the page it comes from, with its unit;
// the columns no page has keep the list's own caption.
struct Caption {
  Column column;
  const char* pipe;
  const char* vessel;
};
constexpr Caption kCaptions[] = {
    {Column::Kind, "类型", "类型"},  // named only by a fault: "tank" is no kind
    {Column::Diameter, "管道直径(mm)", "设备直径(mm)"},
    {Column::Length, "管道长度(m)", "设备筒体长度(mm)"},
    {Column::Thickness, "绝热层厚度(mm)", "保温层厚度(mm)"},
    {Column::Heads, "封头数量(个)", "封头数量(个)"},
    {Column::TracingDiameter, "伴热管直径(mm)", "伴热管直径(mm)"},
    {Column::TracingGap, "主管与伴热管间隙(mm)", "主管与伴热管间隙(mm)"},
    {Column::Tracing, "伴热方式", "伴热方式"},
    {Column::Nozzles, "人孔、管口(直径x长度 mm)", "人孔、管口(直径x长度 mm)"},
};

QString InputCaption(const std::string& header, Kind kind) {
  if (linelist::NamesNominalSizes(header)) return Q(linelist::kNominalCaption);
  const std::optional<Column> column = linelist::ColumnNamed(header);
  if (!column) return Q(header);
  for (const Caption& c : kCaptions) {
    if (c.column == *column) return QString::fromUtf8(kind == Kind::Vessel ? c.vessel : c.pipe);
  }
  return Q(linelist::ColumnCaption(*column));
}

// An input as the sheet shows it: a tracing as 单管 or 双管, not the file's
// single or wide.
QString InputText(const std::string& header, std::string_view field) {
  if (linelist::ColumnNamed(header) == Column::Tracing) {
    for (const linelist::TracingNaming& t : linelist::TracingNames()) {
      if (linelist::IsNamed(linelist::Trimmed(field), t.name)) return Q(t.caption);
    }
  }
  return Q(field);
}

// "管道长度(m)：“1o”不是有效的数字": a line's fault under the captions its
// inputs are listed with.
QString FaultCaption(const linelist::Fault& fault, Kind kind) {
  if (linelist::ColumnNamed(fault.column)) return InputCaption(fault.column, kind);
  return Q(linelist::ColumnWording(fault, linelist::Language::Chinese));
}

QString FaultWording(const linelist::Fault& fault) {
  return Q(linelist::Wording(fault, linelist::Language::Chinese));
}

const char* const kResultUnits[] = {"m²", "m²", "m³"};

// The summary's columns: kind, edition, lines and the three sums.
constexpr double kSummaryColumns[] = {0.16, 0.13, 0.09, 0.2, 0.22, 0.2};

// The column that tags a line: the first of its line's names (line, 位号, ...)
// that it fills; a second such column is an input like any other.
std::optional<std::size_t> TagColumn(const linelist::Document& list, const SheetLine& line) {
  for (std::size_t c = 0; c < list.Header().size() && c < line.fields.size(); ++c) {
    if (linelist::FreeColumnNamed(list.Header()[c]) == "line" && !line.fields[c].empty()) {
      return c;
    }
  }
  return std::nullopt;
}

QString Tag(const linelist::Document& list, const SheetLine& line) {
  const std::optional<std::size_t> c = TagColumn(list, line);
  return c ? Q(line.fields[*c]) : QString();
}

// "12. 管道 P-101"
QString LineName(const linelist::Document& list, const SheetLine& line, Kind kind) {
  QString name = QString::number(line.row + 1) + QStringLiteral(".");
  for (const QString& part : {Q(linelist::KindCaption(kind)), Tag(list, line)}) {
    if (!part.isEmpty()) name += QStringLiteral(" ") + part;
  }
  return name;
}

QString Shown(const linelist::KindTotals& t, std::size_t i, char separator) {
  if (t.shown[i].empty()) return QStringLiteral("—");
  return Q(quantities::FormatFixed(t.hundredths[i], 2, separator));
}

// The grouped summary's columns: kind, edition, diameter, thickness, lines and
// the three sums; wide enough on A4 for 法兰翻边, for a bracket of diameters
// (1000~2000) and for 绝热层厚度(mm) before 行数.
constexpr double kGroupedColumns[] = {0.10, 0.10, 0.12, 0.15, 0.05, 0.14, 0.18, 0.16};

Paragraph SummaryRow(const linelist::KindTotals& t, char separator) {
  Paragraph p;
  p.columns = kSummaryColumns;
  p.leftCells = 2;
  const bool all = t.kind == Kind::None;
  const bool subTotal = !t.edition;
  p.style = all || subTotal ? Style::TotalRow : Style::Row;
  const QString kind = !all         ? Q(linelist::KindCaption(t.kind))
                       : t.fittings ? QStringLiteral("管件防腐另计")
                                    : QStringLiteral("总计");
  p.cells << (subTotal && !all ? kind + QStringLiteral("小计") : kind)
          << (t.edition ? Q(linelist::EditionName(*t.edition)) + QStringLiteral(" 年版")
                        : QStringLiteral("两版合计"))
          << QString::number(t.lines);
  for (std::size_t i = 0; i < 3; ++i) p.cells << Shown(t, i, separator);
  return p;
}

// A cover for a list that names who made or checked it, for whom or when,
// or how; the project's name alone is the title's.
bool HasCover(const linelist::Document& document) {
  for (const linelist::Property p : linelist::kCoverProperty) {
    if (!document.PropertyText(p).empty()) return true;
  }
  return !document.PropertyText(linelist::Property::SheetNotes).empty();
}

QString PropertyOf(const linelist::Document& document, linelist::Property property) {
  return Q(document.PropertyText(property)).trimmed();
}

}  // namespace

Content::Content(const linelist::Document& document, const QDate& date)
    : owned_(std::make_unique<DocumentSource>(document)),
      source_(*owned_),
      list_(document),
      date_(date) {}

Content::Content(const Source& source, const QDate& date)
    : source_(source), list_(source.List()), date_(date) {}

QString Content::Title(const linelist::Document& document) {
  const QString project = Q(document.Project());
  return project.isEmpty() ? QStringLiteral("工程量计算书")
                           : project + QStringLiteral(" 工程量计算书");
}

double Content::Walked() const {
  const std::size_t rows = source_.RowCount();
  if (stage_ < Stage::Lines || rows == 0) return stage_ < Stage::Lines ? 0 : 1;
  return stage_ == Stage::Lines ? static_cast<double>(row_) / static_cast<double>(rows) : 1;
}

bool Content::Walk(const Emit& give) {
  Block block;
  const auto clear = [&] {
    block.paragraphs.clear();
    block.together = true;
    block.newPage = false;
  };
  for (;;) {
    if (stage_ == Stage::Lines || stage_ == Stage::Failed) {
      const bool lines = stage_ == Stage::Lines;
      bool stopped = false;
      // Without a line that failed, there is nothing to list after the lines.
      if (lines || source_.ErrorCount() > 0) {
        source_.Walk(row_, [&](const SheetLine& line) {
          const Place before = Where();
          row_ = line.row + 1;
          clear();
          if (!(lines ? Line(line, block) : Failed(line, block))) return true;
          stopped = !give(before, block);
          return !stopped;
        });
      }
      if (stopped) return false;
      // The failed lines feed no item.
      if (lines) source_.Done(Source::Part::Bill);
      stage_ = lines ? Stage::Failed : Stage::Signature;
      row_ = 0;
      continue;
    }
    const Place before = Where();
    clear();
    if (!Step(block)) {
      if (stage_ == Stage::End) return true;
      continue;
    }
    if (!give(before, block)) return false;
  }
}

bool Content::Next(Block& block) {
  bool given = false;
  Walk([&](const Place&, const Block& next) {
    block = next;
    given = true;
    return false;
  });
  return given;
}

bool Content::Step(Block& block) {
  switch (stage_) {
    case Stage::Cover:
      stage_ = Stage::Front;
      if (Cover(block)) return true;
      [[fallthrough]];
    case Stage::Front:
      Front(block);
      block.newPage = HasCover(list_);
      stage_ = Stage::Summary;
      return true;
    case Stage::Summary:
      Summary(block);
      stage_ = Stage::Grouped;
      return true;
    case Stage::Grouped:
      if (Grouped(block)) return true;
      stage_ = Stage::Bill;
      [[fallthrough]];
    case Stage::Bill:
      if (BillItem(block)) return true;
      stage_ = Stage::Lines;
      row_ = 0;
      return false;
    case Stage::Lines:
    case Stage::Failed:
      return false;
    case Stage::Signature:
      block.paragraphs.push_back(
          {Style::Signature,
           {},
           {},
           {QStringLiteral("编制：") + PropertyOf(list_, linelist::Property::PreparedBy),
            QStringLiteral("审核：") + PropertyOf(list_, linelist::Property::CheckedBy),
            QStringLiteral("日期：") + (PropertyOf(list_, linelist::Property::SheetDate).isEmpty()
                                            ? QString()
                                            : Dated())}});
      stage_ = Stage::End;
      return true;
    case Stage::End:
      break;
  }
  return false;
}

QString Content::Dated(const linelist::Document& document, const QDate& date) {
  const QString typed = PropertyOf(document, linelist::Property::SheetDate);
  return typed.isEmpty() ? date.toString(Qt::ISODate) : typed;
}

bool Content::Cover(Block& block) const {
  if (!HasCover(list_)) return false;
  block.together = false;
  auto& paragraphs = block.paragraphs;
  paragraphs.push_back({Style::Title, {}, Title(list_)});
  const QString project = PropertyOf(list_, linelist::Property::Project);
  if (!project.isEmpty()) {
    paragraphs.push_back(
        {Style::Text, Q(linelist::PropertyCaption(linelist::Property::Project)) + "：", project});
  }
  for (const linelist::Property p : linelist::kCoverProperty) {
    const QString text = p == linelist::Property::SheetDate ? Dated() : PropertyOf(list_, p);
    const QString caption = p == linelist::Property::SheetDate ? QStringLiteral("日期")
                                                               : Q(linelist::PropertyCaption(p));
    paragraphs.push_back({Style::Text, caption + "：", text});
  }
  const QString notes = PropertyOf(list_, linelist::Property::SheetNotes);
  if (!notes.isEmpty()) {
    paragraphs.push_back(
        {Style::Heading, {}, Q(linelist::PropertyCaption(linelist::Property::SheetNotes))});
    // The user's own lines, each a paragraph.
    for (const QString& line : notes.split(QLatin1Char('\n'))) {
      if (!line.trimmed().isEmpty()) paragraphs.push_back({Style::Text, {}, line.trimmed()});
    }
  }
  return true;
}

void Content::Front(Block& block) const {
  const linelist::Rule& defaults = list_.Defaults();
  const char separator = list_.DecimalSeparator();
  block.paragraphs.push_back({Style::Title, {}, Title(list_)});
  block.paragraphs.push_back({Style::Centred, {}, QStringLiteral("日期：") + Dated()});
  block.paragraphs.push_back(
      {Style::Centred,
       {},
       QStringLiteral("%1：%2 年版；%3：%4（%5、%6两栏空白的行按此计算）")
           .arg(Q(linelist::PropertyCaption(linelist::Property::DefaultEdition)),
                Q(linelist::EditionName(defaults.edition)),
                Q(linelist::PropertyCaption(linelist::Property::DefaultHeadFactor)),
                Q(linelist::HeadFactorText(defaults.headFactor, separator)),
                Q(linelist::ColumnCaption(Column::Edition)),
                Q(linelist::ColumnCaption(Column::HeadFactor)))});
}

void Content::Summary(Block& block) const {
  const linelist::EditionTotals& totals = source_.Totals();
  auto& paragraphs = block.paragraphs;
  paragraphs.push_back({Style::Heading, {}, QStringLiteral("汇总（按类别和定额版本）")});
  Paragraph header(Style::HeaderRow);
  header.columns = kSummaryColumns;
  header.leftCells = 2;
  header.cells << QStringLiteral("类别") << QStringLiteral("定额版本") << QStringLiteral("行数")
               << QStringLiteral("防腐面积(m²)") << QStringLiteral("绝热层外表面积(m²)")
               << QStringLiteral("绝热层体积(m³)");
  paragraphs.push_back(header);
  const std::vector<linelist::KindTotals> rows = totals.Rows(list_.DecimalSeparator());
  for (const linelist::KindTotals& t : rows) {
    paragraphs.push_back(SummaryRow(t, list_.DecimalSeparator()));
  }
  if (rows.empty()) paragraphs.push_back({Style::Text, {}, QStringLiteral("（没有算出结果的行）")});
  if (source_.ErrorCount() > 0) {
    paragraphs.push_back(
        {Style::Error,
         {},
         QStringLiteral("未能计算的行：%1 行，不计入合计，见文末。").arg(source_.ErrorCount())});
  }
  block.together = paragraphs.size() < 40;
}

void Content::Resume(const Place& place) {
  stage_ = place.stage;
  row_ = place.row;
  group_ = place.group;
  listingFailed_ = place.listingFailed;
  groups_.reset();
  if (stage_ == Stage::Grouped && group_ > 0) groups_.emplace(source_.Grouped(), group_);
  item_ = place.item;
}

bool Content::Grouped(Block& block) {
  const char separator = list_.DecimalSeparator();
  const auto row = [&](const linelist::SummaryRow& group) {
    Paragraph p(Style::Row);
    p.columns = kGroupedColumns;
    p.leftCells = 4;
    p.cells << Q(linelist::KindCaption(group.kind))
            << Q(linelist::EditionName(group.edition)) + QStringLiteral(" 年版")
            << Q(group.diameter) << Q(group.thickness) << QString::number(group.totals.lines);
    for (std::size_t i = 0; i < 3; ++i) p.cells << Shown(group.totals, i, separator);
    return p;
  };
  linelist::SummaryRow group;
  if (group_ > 0) {
    // A group of a long summary, a block of its own.
    if (!groups_->Next(group)) {
      groups_.reset();
      group_ = 0;
      source_.Done(Source::Part::Grouped);
      return false;
    }
    ++group_;
    block.paragraphs.push_back(row(group));
    return true;
  }
  const linelist::Summary& summary = source_.Grouped();
  if (summary.Size() == 0) {
    source_.Done(Source::Part::Grouped);
    return false;
  }
  auto& paragraphs = block.paragraphs;
  paragraphs.push_back(
      {Style::Heading, {}, QStringLiteral("汇总（按类别、定额版本、直径和绝热层厚度）")});
  Paragraph header(Style::HeaderRow);
  header.columns = kGroupedColumns;
  header.leftCells = 4;
  header.cells << QStringLiteral("类别") << QStringLiteral("定额版本") << QStringLiteral("直径(mm)")
               << QStringLiteral("绝热层厚度(mm)") << QStringLiteral("行数")
               << QStringLiteral("防腐面积(m²)") << QStringLiteral("绝热层外表面积(m²)")
               << QStringLiteral("绝热层体积(m³)");
  paragraphs.push_back(header);
  // A short summary is kept on one page where it fits; a long one flows, its
  // heading with its header, then group by group.
  constexpr std::size_t kKeptTogether = 40;
  linelist::Summary::Walk walk(summary);
  if (summary.Size() + 2 < kKeptTogether) {
    while (walk.Next(group)) paragraphs.push_back(row(group));
    source_.Done(Source::Part::Grouped);
    stage_ = Stage::Bill;
    return true;
  }
  block.together = false;
  groups_.emplace(std::move(walk));
  groups_->Next(group);
  group_ = 1;
  block.paragraphs.push_back(row(group));
  return true;
}

bool Content::Failed(const SheetLine& line, Block& block) {
  const linelist::Results& r = line.results;
  if (!r.fault) return false;
  if (!listingFailed_) {
    block.paragraphs.push_back(
        {Style::Heading,
         {},
         QStringLiteral("未能计算的行（%1 行，不计入合计）").arg(source_.ErrorCount())});
    listingFailed_ = true;
  }
  block.paragraphs.push_back(
      {Style::Error, LineName(list_, line, r.kind) + QStringLiteral("："),
       FaultCaption(*r.fault, r.kind) + QStringLiteral("：") + FaultWording(*r.fault)});
  return true;
}

bool Content::Line(const SheetLine& line, Block& block) const {
  const std::vector<std::string>& header = list_.Header();
  const std::span<const std::string_view> fields = line.fields;
  const linelist::Derivation d =
      linelist::Derive(list_.ColumnLayout(), fields, list_.DecimalSeparator(), list_.Defaults());
  const linelist::Results& r = d.results;
  if (r.kind == Kind::None && !r.fault) return false;  // a line of empty fields

  QString notes, inputs;
  const std::optional<std::size_t> tag = TagColumn(list_, line);
  for (std::size_t c = 0; c < header.size() && c < fields.size(); ++c) {
    const std::optional<Column> known = linelist::ColumnNamed(header[c]);
    if (fields[c].empty() || known == Column::Kind || c == tag) continue;
    // What the line does not read (a vessel's 伴热方式) is no input of it.
    if (known && !r.fault &&
        !linelist::LineReads(list_.ColumnLayout(), fields, line.results.kind, *known))
      continue;
    if (linelist::FreeColumnNamed(header[c]) == "notes" && notes.isEmpty()) {
      notes = Q(fields[c]);
    } else {
      if (!inputs.isEmpty()) inputs += QStringLiteral("；");
      inputs +=
          InputCaption(header[c], r.kind) + QStringLiteral(" ") + InputText(header[c], fields[c]);
    }
  }
  auto& paragraphs = block.paragraphs;
  paragraphs.push_back({Style::LineHeading, {}, LineName(list_, line, r.kind)});
  paragraphs.push_back({Style::Text, QStringLiteral("输入："), inputs});
  if (!notes.isEmpty()) paragraphs.push_back({Style::Text, QStringLiteral("备注："), notes});
  if (r.fault) {
    paragraphs.push_back({Style::Error,
                          QStringLiteral("错误（%1）：").arg(FaultCaption(*r.fault, r.kind)),
                          FaultWording(*r.fault)});
    return true;
  }
  for (const linelist::Step& step : d.steps) {
    paragraphs.push_back({Style::Step, Q(step.caption), Q(step.formula)});
  }
  QString results;
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) results += QStringLiteral("；");
    results += Q(linelist::ResultCaption(r.kind, i)) + QStringLiteral(" ") +
               Q(quantities::FormatFixed(r.hundredths[i], 2, list_.DecimalSeparator())) +
               QStringLiteral(" ") + QString::fromUtf8(kResultUnits[i]);
  }
  paragraphs.push_back({Style::Text, QStringLiteral("结果："), results});
  Feeds(line, block);
  return true;
}

namespace {

// The bill's columns in 表-08 order, without the money columns a pricing
// suite fills: 序号, 项目编码, 项目名称, 项目特征描述, 计量单位, 工程量.
constexpr std::size_t kBillShown = 6;
constexpr double kBillColumns[kBillShown] = {0.06, 0.15, 0.17, 0.38, 0.10, 0.14};

Paragraph BillTableRow(Style style, QStringList cells) {
  Paragraph p(style, {}, {}, std::move(cells));
  p.columns = kBillColumns;
  p.leftCells = 5;
  p.wrapCells = true;
  return p;
}

}  // namespace

bool Content::BillItem(Block& block) {
  auto& paragraphs = block.paragraphs;
  const linelist::Bill& bill = source_.Bill();
  const std::vector<linelist::Bill::Numbered>& order = source_.BillOrder();
  if (item_ == 0) {
    if (order.empty()) return false;
    paragraphs.push_back({Style::Heading, {}, QStringLiteral("分部分项工程量清单")});
    paragraphs.push_back(
        {Style::Text, QStringLiteral("计量依据："),
         Q(linelist::BoqStandardTitle(list_.BillSettings().standard)) +
             QStringLiteral("；每项下列其定额工程量，每行下列其计入的清单项目。")});
    QStringList captions;
    for (std::size_t i = 0; i < kBillShown; ++i) captions << Q(linelist::BillCaptions()[i]);
    paragraphs.push_back(BillTableRow(Style::HeaderRow, captions));
  }
  if (item_ == order.size()) {
    item_ = 0;
    return false;
  }
  const linelist::BillRow item = bill.Row(order[item_++]);
  const std::array<std::string, linelist::kBillColumns> cells = linelist::BillCells(item, item_);
  QStringList shown;
  for (std::size_t i = 0; i < kBillShown; ++i) shown << Q(cells[i]);
  paragraphs.push_back(BillTableRow(Style::Row, shown));
  paragraphs.back().ruleAbove = true;
  for (const linelist::NormRow& norm : item.norm) {
    paragraphs.push_back(BillTableRow(Style::Row, {{},
                                                   {},
                                                   QStringLiteral("定额工程量"),
                                                   Q(norm.description),
                                                   Q(norm.unit),
                                                   Q(norm.quantity)}));
  }
  return true;
}

void Content::Feeds(const SheetLine& line, Block& block) const {
  const linelist::Bill& bill = source_.Bill();
  for (const linelist::LineFeed& feed :
       bill.FeedsOf(list_.ColumnLayout(), line.fields, line.results)) {
    const std::optional<linelist::Bill::Numbered> shown = source_.Shown(feed.id);
    if (!shown) continue;  // an item no counted line feeds: not in the bill
    const auto [code, name] = bill.Named(*shown);
    block.paragraphs.push_back({Style::Text, QStringLiteral("计入 "),
                                Q(code) + QStringLiteral(" ") + Q(name) + QStringLiteral(" ") +
                                    Q(feed.quantity) + QStringLiteral(" ") + Q(feed.unit)});
  }
}

}  // namespace calcsheet
