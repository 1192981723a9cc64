#include "linelist/lines/doubts.h"

namespace linelist {

namespace {

bool ThickLayer(const Used& used) {
  if (used.layers.empty()) return used.T > kLayerThreshold;
  for (const quantities::Layer& layer : used.layers) {
    if (layer.T > kLayerThreshold) return true;
  }
  return false;
}

}  // namespace

std::vector<SizeDoubt> DoubtfulSizes(const Results& results, const Used& used) {
  std::vector<SizeDoubt> doubts;
  const Kind kind = results.kind;
  if (results.fault || kind == Kind::None) return doubts;
  if (kind == Kind::Pipe && used.L > 5000) doubts.push_back({Column::Length, Doubt::LongPipe});
  if (kind == Kind::Vessel && used.L > 0 && used.L < 100) {
    doubts.push_back({Column::Length, Doubt::ShortShell});
  }
  // The diameter typed, not one widened for tracing.
  const quantities::Number& D = used.traced ? used.typedD : used.D;
  const bool diameter = KindUses(kind, Column::Diameter);
  if (diameter && D < 10) doubts.push_back({Column::Diameter, Doubt::SmallDiameter});
  if (diameter && kind == Kind::Vessel && D > 100000) {
    doubts.push_back({Column::Diameter, Doubt::WideVessel});
  } else if (diameter && kind != Kind::Vessel && D > 4000) {
    doubts.push_back({Column::Diameter, Doubt::WidePipe});
  }
  if (KindUses(kind, Column::Thickness)) {
    if (used.T > 500) {
      doubts.push_back({Column::Thickness, Doubt::ThickInsulation});
    } else if (diameter && D > 0 && used.T > 6 * D) {
      doubts.push_back({Column::Thickness, Doubt::ThickForDiameter});
    } else if (ThickLayer(used)) {
      // Only where the thickness looks typed right.
      doubts.push_back({Column::Thickness, Doubt::ThickLayer});
    }
  }
  return doubts;
}

std::string DoubtWording(Doubt doubt, Language language) {
  const bool english = language == Language::English;
  switch (doubt) {
    case Doubt::LongPipe:
      return english ? "a pipe longer than 5,000 m in one line (pipe lengths are in m)"
                     : "一行管道长于 5000 m（管道长度以 m 计）";
    case Doubt::ShortShell:
      return english ? "a vessel shell shorter than 100 mm (shell lengths are in mm: metres typed?)"
                     : "设备筒体短于 100 mm（筒体长度以 mm 计，是否填成了 m？）";
    case Doubt::SmallDiameter:
      return english ? "a diameter under 10 mm (diameters are in mm)"
                     : "直径小于 10 mm（直径以 mm 计）";
    case Doubt::WidePipe:
      return english ? "a pipe wider than 4,000 mm (diameters are in mm)"
                     : "管道直径大于 4000 mm（直径以 mm 计）";
    case Doubt::WideVessel:
      return english ? "a vessel wider than 100,000 mm (diameters are in mm)"
                     : "设备直径大于 100000 mm（直径以 mm 计）";
    case Doubt::ThickInsulation:
      return english ? "insulation thicker than 500 mm (thicknesses are in mm)"
                     : "绝热层厚于 500 mm（厚度以 mm 计）";
    case Doubt::ThickForDiameter:
      return english ? "insulation more than 6 times as thick as the diameter"
                     : "绝热层厚度超过直径的 6 倍";
    case Doubt::ThickLayer:
      return english
                 ? "one layer thicker than 100 mm: hot insulation over 100 mm (cold over 75 mm, "
                   "80 mm in GB 50126) is laid and taken in layers, written like 60+60"
                 : "单层绝热层厚于 100 mm：保温层超过 100 mm（保冷层超过 75 mm，GB 50126 为 "
                   "80 mm）时分层施工，各层分别计算，可写作 60+60";
  }
  return {};
}

std::string DoubtText(const SizeDoubt& doubt, std::string_view typed, Language language) {
  const std::string_view name = ColumnName(doubt.column);
  const std::string text(typed);
  // A layer over the norm's threshold is typed right: only a hint.
  const bool hint = doubt.doubt == Doubt::ThickLayer;
  if (language == Language::English) {
    return std::string(name) + ": '" + text + (hint ? "': " : "' looks typed wrong: ") +
           DoubtWording(doubt.doubt, language);
  }
  return SheetCaption(name) + "：“" + text + (hint ? "”：" : "”似有误：") +
         DoubtWording(doubt.doubt, language);
}

}  // namespace linelist
