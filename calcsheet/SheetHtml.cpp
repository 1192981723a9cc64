#include <optional>
#include <string_view>

#include "calcsheet/CalcSheet.h"
#include "linelist/derivation.h"
#include "linelist/document.h"
#include "linelist/line_rules.h"

namespace calcsheet {

namespace {

using linelist::Column;
using linelist::Kind;

QString Html(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

// The kind as the kind column's Chinese name writes it.
QString KindHtml(Kind kind) {
  return Html(linelist::KindCaption(kind));
}

// A known input under the caption of the page it comes from, with its unit;
// the columns no page has keep the list's own caption.
struct Caption {
  Column column;
  const char* pipe;
  const char* vessel;
};
constexpr Caption kCaptions[] = {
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
  if (linelist::NamesNominalSizes(header)) return Html(linelist::kNominalCaption);
  const std::optional<Column> column = linelist::ColumnNamed(header);
  if (column) {
    for (const Caption& c : kCaptions) {
      if (c.column == *column) {
        return QString::fromUtf8(kind == Kind::Vessel ? c.vessel : c.pipe);
      }
    }
    return Html(linelist::ColumnCaption(*column));
  }
  return Html(header);
}

const char* const kResultCaptions[] = {"防腐面积", "绝热层外表面积", "绝热层体积"};
const char* const kResultUnits[] = {"m²", "m²", "m³"};

void AddLine(QString& html, const linelist::Document& document, std::size_t row) {
  const std::vector<std::string>& header = document.Header();
  const std::vector<std::string>& fields = document.Fields(row);
  const linelist::Derivation d = linelist::Derive(document.ColumnLayout(), fields,
                                                  document.DecimalSeparator(), document.Defaults());
  const linelist::Results& r = d.results;
  if (r.kind == Kind::None && r.error.empty()) return;  // a line of empty fields

  QString tag, notes, inputs;
  for (std::size_t c = 0; c < header.size() && c < fields.size(); ++c) {
    if (fields[c].empty() || linelist::ColumnNamed(header[c]) == Column::Kind) continue;
    // An estimator's 位号 or 备注 is the line's tag or notes; a second one is an input.
    const std::optional<std::string_view> free = linelist::FreeColumnNamed(header[c]);
    if (free == "line" && tag.isEmpty()) {
      tag = Html(fields[c]);
    } else if (free == "notes" && notes.isEmpty()) {
      notes = Html(fields[c]);
    } else {
      if (!inputs.isEmpty()) inputs += QStringLiteral("；");
      inputs += InputCaption(header[c], r.kind) + QStringLiteral(" ") + Html(fields[c]);
    }
  }

  html += QStringLiteral("<h3>%1. %2 %3</h3>").arg(QString::number(row + 1), KindHtml(r.kind), tag);
  html += QStringLiteral("<p><b>输入</b>：%1</p>").arg(inputs);
  if (!notes.isEmpty()) html += QStringLiteral("<p><b>备注</b>：%1</p>").arg(notes);
  if (!r.error.empty()) {
    html += QStringLiteral("<p style=\"color:#c00000\"><b>错误</b>（%1）：%2</p>")
                .arg(Html(r.errorColumn), Html(r.error));
    return;
  }
  html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
  for (const linelist::Step& step : d.steps) {
    html += QStringLiteral("<tr><td width=\"22%\">%1</td><td>%2</td></tr>")
                .arg(Html(step.caption), Html(step.formula));
  }
  html += QStringLiteral("</table>");
  const std::string* shown[] = {&r.anticorrosionArea, &r.insulationSurface, &r.insulationVolume};
  QString results;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) results += QStringLiteral("；");
    results += QStringLiteral("%1 <b>%2</b> %3")
                   .arg(QString::fromUtf8(kResultCaptions[i]), Html(*shown[i]),
                        QString::fromUtf8(kResultUnits[i]));
  }
  html += QStringLiteral("<p><b>结果</b>：%1</p>").arg(results);
}

void AddTotals(QString& html, const linelist::Document& document) {
  html += QStringLiteral(
      "<h3>合计</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">"
      "<tr><th>类别</th><th>行数</th><th>防腐面积(m²)</th><th>绝热层外表面积(m²)</th>"
      "<th>绝热层体积(m³)</th></tr>");
  for (const linelist::KindTotals& t : document.Totals()) {
    html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td>")
                .arg(KindHtml(t.kind), QString::number(t.lines));
    for (const std::string& shown : t.shown) {
      html += QStringLiteral("<td align=\"right\">%1</td>").arg(Html(shown));
    }
    html += QStringLiteral("</tr>");
  }
  html += QStringLiteral("</table>");
  if (document.ErrorCount() > 0) {
    html += QStringLiteral("<p style=\"color:#c00000\">未能计算的行：%1 行，不计入合计。</p>")
                .arg(document.ErrorCount());
  }
}

}  // namespace

QString SheetHtml(const linelist::Document& document, const QDate& date) {
  const QString project = Html(document.Project());
  QString html = QStringLiteral("<html><body>");
  html += QStringLiteral("<h1 align=\"center\">%1工程量计算书</h1>")
              .arg(project.isEmpty() ? QString() : project + QStringLiteral(" "));
  html += QStringLiteral("<p align=\"center\">日期：%1</p>").arg(date.toString(Qt::ISODate));
  const linelist::Rule& defaults = document.Defaults();
  html +=
      QStringLiteral("<p align=\"center\">%1：%2 年版；%3：%4（%5、%6两栏空白的行按此计算）</p>")
          .arg(Html(linelist::PropertyCaption(linelist::Property::DefaultEdition)),
               Html(linelist::EditionName(defaults.edition)),
               Html(linelist::PropertyCaption(linelist::Property::DefaultHeadFactor)),
               Html(quantities::FormatNumber(defaults.headFactor, document.DecimalSeparator())),
               Html(linelist::ColumnCaption(Column::Edition)),
               Html(linelist::ColumnCaption(Column::HeadFactor)));
  for (std::size_t row = 0; row < document.RowCount(); ++row) AddLine(html, document, row);
  AddTotals(html, document);
  html += QStringLiteral("</body></html>");
  return html;
}

}  // namespace calcsheet
