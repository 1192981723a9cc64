#include "linelist/lines/page_line.h"

#include <algorithm>
#include <string_view>

#include "linelist/lines/compute.h"
#include "quantities/shown.h"

namespace linelist {

namespace {

constexpr std::string_view kNotes = "notes";

// The inputs of a line in the order they are written.
class Builder {
 public:
  void Set(Column column, std::string text) {
    header_.emplace_back(ColumnName(column));
    fields_.push_back(std::move(text));
  }

  Results Recompute(char separator) const { return Compute(LayoutOf(header_), fields_, separator); }

  PageLine Line(std::string notes) const {
    PageLine line;
    for (std::size_t i = 0; i < header_.size(); ++i)
      line.fields.emplace_back(header_[i], fields_[i]);
    if (!notes.empty()) line.fields.emplace_back(kNotes, std::move(notes));
    return line;
  }

 private:
  std::vector<std::string> header_;
  std::vector<std::string> fields_;
};

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

// What the page shows, for a line that cannot recompute to it, under the
// page's own captions.
// The page's results under its own captions, where the line computes others.
std::string DiffersNote(const Results& r, const std::array<std::string, 3>& shown, Kind kind) {
  if (!r.fault && r.anticorrosionArea == shown[0] && r.insulationSurface == shown[1] &&
      r.insulationVolume == shown[2]) {
    return {};
  }
  return Joined({"页面显示：", ResultCaption(kind, 0), " ", shown[0], " m²，",
                 ResultCaption(kind, 1), " ", shown[1], " m²，", ResultCaption(kind, 2), " ",
                 shown[2], " m³；本行按所列数值重算"});
}

std::string Append(std::string notes, const std::string& more) {
  if (more.empty()) return notes;
  return notes.empty() ? more : notes + "；" + more;
}

}  // namespace

std::string PageLine::Field(std::string_view column) const {
  for (const auto& [name, text] : fields) {
    if (name == column) return text;
  }
  return {};
}

bool WidenedMoreThanOnce(const PipePage& page) {
  const std::vector<Widening>& w = page.widenings;
  return w.size() > 1 && w.back().widened == page.diameter;
}

NozzlesElsewhere NozzlesAddedElsewhere(const VesselPage& page, char decimalSeparator) {
  NozzlesElsewhere elsewhere;
  if (page.items.empty() || page.nozzleArea != page.itemsArea ||
      page.nozzleVolume != page.itemsVolume) {
    return elsewhere;
  }
  const auto same = [decimalSeparator](const std::string& a, const std::string& b) {
    if (a == b) return true;
    try {
      return quantities::ParseNumber(a, decimalSeparator) ==
             quantities::ParseNumber(b, decimalSeparator);
    } catch (const quantities::Error&) {
      return false;
    }
  };
  const auto note = [&](std::vector<std::string>& list, const std::string& was,
                        const std::string& now) {
    if (!same(was, now) && std::find(list.begin(), list.end(), was) == list.end()) {
      list.push_back(was);
    }
  };
  for (const NozzleItem& item : page.items) {
    note(elsewhere.thicknesses, item.thickness, page.thickness);
    note(elsewhere.diameters, item.vesselDiameter, page.diameter);
  }
  return elsewhere;
}

std::optional<std::pair<std::string, std::string>> NozzleTotalsAtPage(const VesselPage& page,
                                                                      char decimalSeparator) {
  // Item by item, as the dialog's Add works them from totals of "0".
  const char sep = decimalSeparator;
  try {
    const quantities::Number T = quantities::ParseNumber(page.thickness, sep);
    std::string area = quantities::FormatNumber(0, sep), volume = area;
    for (const NozzleItem& item : page.items) {
      quantities::Number S, V;
      quantities::NozzleAddition(quantities::ParseNumber(item.diameter, sep),
                                 quantities::ParseNumber(item.length, sep), T, S, V);
      area = quantities::AdvanceTotal(area, quantities::FormatNumber(S, sep), sep);
      volume = quantities::AdvanceTotal(volume, quantities::FormatNumber(V, sep), sep);
    }
    return std::pair{area, volume};
  } catch (const quantities::Error&) {
    return std::nullopt;
  }
}

std::string WithoutPageNotes(std::string_view notes) {
  // Each note a page writes: how it starts, and the words it ends with (two
  // for a widening: this version's and the one before's).
  struct Written {
    std::string_view start, middle, end, otherEnd;
  };
  constexpr Written kWritten[] = {
      {"直径经伴热管加宽 ", {}, "本行只记第一次", "按页面直径计算"},
      {"页面管口、人孔合计 ", "本行重算为 ", " m³", {}},
      {"页面显示：", {}, "本行按所列数值重算", {}},
  };
  constexpr std::string_view kBetween = "；";
  std::string out(notes);
  for (const Written& w : kWritten) {
    for (std::size_t from = out.find(w.start); from != std::string::npos;
         from = out.find(w.start, from)) {
      std::size_t after = from + w.start.size();
      if (!w.middle.empty()) {
        after = out.find(w.middle, after);
        if (after == std::string::npos) break;
      }
      std::size_t end = out.find(w.end, after);
      std::size_t endSize = w.end.size();
      if (!w.otherEnd.empty()) {
        const std::size_t other = out.find(w.otherEnd, after);
        if (other < end) {
          end = other;
          endSize = w.otherEnd.size();
        }
      }
      if (end == std::string::npos) break;
      std::size_t to = end + endSize;
      // With the separator before it, or after it when it comes first.
      if (from >= kBetween.size() &&
          out.compare(from - kBetween.size(), kBetween.size(), kBetween) == 0) {
        from -= kBetween.size();
      } else if (out.compare(to, kBetween.size(), kBetween) == 0) {
        to += kBetween.size();
      }
      out.erase(from, to - from);
    }
  }
  return out;
}

PageLine LineFromPipePage(const PipePage& page, char decimalSeparator) {
  Builder b;
  b.Set(Column::Kind, "管道");
  std::string notes;
  const std::vector<Widening>& w = page.widenings;
  const bool widened = !w.empty() && w.back().widened == page.diameter;
  if (widened) {
    // The line widens the typed diameter as the dialog did.
    b.Set(Column::Diameter, w.front().diameter);
    b.Set(Column::TracingDiameter, w.front().tracingDiameter);
    b.Set(Column::TracingGap, w.front().gap);
    b.Set(Column::Tracing,
          w.front().arrangement == quantities::Arrangement::Wide ? "双管" : "单管");
    // A line widens once: a diameter widened again keeps its first widening
    // and its tracing, never the widened diameter painted as the pipe's own.
    if (w.size() > 1) {
      std::string steps = w.front().diameter;
      for (const Widening& step : w) steps += " → " + step.widened;
      notes = "直径经伴热管加宽 " + std::to_string(w.size()) + " 次（" + steps +
              " mm），本行只记第一次";
    }
  } else {
    b.Set(Column::Diameter, page.diameter);
  }
  b.Set(Column::Length, page.length);
  b.Set(Column::Thickness, page.thickness);
  const Results r = b.Recompute(decimalSeparator);
  const std::string differs = DiffersNote(r, page.shown, Kind::Pipe);
  PageLine line = b.Line(Append(notes, differs));
  line.differs = !r.fault && !differs.empty();
  return line;
}

PageLine LineFromVesselPage(const VesselPage& page, char decimalSeparator) {
  Builder b;
  b.Set(Column::Kind, "设备");
  b.Set(Column::Diameter, page.diameter);
  b.Set(Column::Length, page.length);
  b.Set(Column::Thickness, page.thickness);
  b.Set(Column::Heads, page.heads);
  std::string items;
  if (page.nozzleArea == page.itemsArea && page.nozzleVolume == page.itemsVolume) {
    for (const NozzleItem& item : page.items) {
      if (!items.empty()) items += ';';
      items += item.diameter + "x" + item.length;
    }
  }
  b.Set(Column::Nozzles, items);
  const Results r = b.Recompute(decimalSeparator);
  std::string notes;
  if (!r.fault && (r.nozzleArea != page.nozzleArea || r.nozzleVolume != page.nozzleVolume)) {
    // Items added at another thickness, for one.
    notes = Joined({"页面管口、人孔合计 ", page.nozzleArea, " m² / ", page.nozzleVolume,
                    " m³，本行重算为 ", r.nozzleArea, " m² / ", r.nozzleVolume, " m³"});
  }
  const std::string differs = DiffersNote(r, page.shown, Kind::Vessel);
  PageLine line = b.Line(Append(notes, differs));
  line.differs = !r.fault && !differs.empty();
  return line;
}

NamedFields PageRuleFields(const NamedFields& fields, const Rule& listDefaults,
                           char decimalSeparator) {
  const Rule page;
  NamedFields added;
  if (listDefaults.edition != page.edition) {
    added.emplace_back(ColumnName(Column::Edition), EditionName(page.edition));
  }
  const bool vessel = std::any_of(fields.begin(), fields.end(), [](const auto& field) {
    return ColumnNamed(field.first) == Column::Kind && KindNamed(field.second) == Kind::Vessel;
  });
  if (vessel && listDefaults.headFactor != page.headFactor) {
    added.emplace_back(ColumnName(Column::HeadFactor),
                       quantities::FormatNumber(page.headFactor, decimalSeparator));
  }
  return added;
}

std::vector<NamedFields> TracerLines(const NamedFields& fields) {
  // Only what a tracer shares with its pipe is taken: its run and its paint.
  std::string kind, diameter, length, tracing, tracers, name;
  NamedFields coating;  // painted as the pipe is
  for (const auto& [column, text] : fields) {
    if (ColumnNamed(column) == Column::Coating || ColumnNamed(column) == Column::CoatingItem) {
      coating.emplace_back(column, text);
    }
    if (column == "line") name = text;
    const std::optional<Column> c = ColumnNamed(column);
    if (c == Column::Kind) kind = text;
    if (c == Column::Diameter) diameter = text;
    if (c == Column::Length) length = text;
    if (c == Column::Tracing) tracing = text;
    if (c == Column::TracingDiameter) tracers = text;
  }
  std::vector<std::string> sizes;
  for (std::size_t from = 0; from <= tracers.size();) {
    const std::size_t plus = std::min(tracers.find('+', from), tracers.size());
    std::string size = tracers.substr(from, plus - from);
    size.erase(0, size.find_first_not_of(' '));
    size.erase(size.find_last_not_of(' ') + 1);
    if (!size.empty()) sizes.push_back(size);
    from = plus + 1;
  }
  if (KindNamed(kind) != Kind::Pipe || sizes.empty()) return {};
  // Two tracers of one size lie beside a pipe traced 双管.
  if (sizes.size() == 1 && TracingNamed(tracing) == quantities::Arrangement::Wide) {
    sizes.push_back(sizes.front());
  }
  // A pipe without a name is told by its sizes, which go with it when rows
  // move, never by a row number that a sort or a deletion makes another's.
  const std::string owner =
      !name.empty()
          ? " " + name
          : "直径 " + diameter + (length.empty() ? "" : "、长 " + length + " m") + " 的管道";
  std::vector<NamedFields> lines;
  for (const std::string& size : sizes) {
    lines.push_back({{"line", name.empty() ? "伴热管" : name + " 伴热管"},
                     {std::string(ColumnName(Column::Kind)), "管道"},
                     {std::string(ColumnName(Column::Diameter)), size},
                     {std::string(ColumnName(Column::Length)), length},
                     {std::string(ColumnName(Column::Thickness)), "0"},
                     {std::string(kNotes), "伴热管，属" + owner}});
    lines.back().insert(lines.back().end(), coating.begin(), coating.end());
  }
  return lines;
}

}  // namespace linelist
