#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "quantities/quantities.h"

// The least work any correct tool must do for the benchmark's line lists, to
// measure tarvalin-batch against: the file split by hand, the calculator's own
// number conversions and formulas, results kept as whole hundredths and
// written as such. It knows only what the benchmark files hold and stops at
// anything else; its output must match tarvalin-batch byte for byte.
//   batch_reference IN -o OUT
namespace {

using quantities::Number;

[[noreturn]] void Stop(const char* what) {
  std::fprintf(stderr, "batch_reference: %s\n", what);
  std::exit(3);
}

class Output {
 public:
  explicit Output(int fd) : fd_(fd) {}
  void Put(char c) {
    if (used_ == sizeof buffer_) Flush();
    buffer_[used_++] = c;
  }
  void Put(std::string_view text) {
    if (used_ + text.size() > sizeof buffer_) Flush();
    if (text.size() > sizeof buffer_) Stop("a field too long");
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  void Field(std::string_view text) {
    bool plain = true;
    for (const char c : text) plain = plain && c != ',' && c != '"' && c != '\n' && c != '\r';
    if (plain) return Put(text);
    Put('"');
    for (char c : text) {
      if (c == '"') Put('"');
      Put(c);
    }
    Put('"');
  }
  // n / 10^places without trailing zeros, as the calculator shows it.
  void Scaled(std::int64_t n, int places) {
    if (n < 0) {
      Put('-');
      n = -n;
    }
    if (n >= 1'000'000'000'000'000) Stop("a result too large");
    char digits[24];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    while (count <= places) digits[count++] = '0';
    int last = 0;
    while (last < places && digits[last] == '0') ++last;
    for (int i = count - 1; i >= places; --i) Put(digits[i]);
    if (last < places) {
      Put('.');
      for (int i = places - 1; i >= last; --i) Put(digits[i]);
    }
  }
  void Flush() {
    for (std::size_t done = 0; done < used_;) {
      const ssize_t n = write(fd_, buffer_ + done, used_ - done);
      if (n <= 0) Stop("cannot write");
      done += static_cast<std::size_t>(n);
    }
    used_ = 0;
  }

 private:
  int fd_;
  std::size_t used_ = 0;
  char buffer_[1 << 16];
};

std::int64_t Whole(Number x, int k) {
  const Number y = x * k;
  if (!(std::fabs(y) < 0x1p62L)) Stop("a result out of range");
  return std::llrintl(y);
}

struct Failure {
  const char* column;
  std::string message;
};

Number Parse(const char* column, std::string_view text) {
  if (text.empty()) throw Failure{column, "empty"};
  try {
    return quantities::ParseNumber(text, '.');
  } catch (const quantities::Error& e) {
    throw Failure{column, e.what()};
  }
}

// A diameter: above zero.
Number Positive(const char* column, std::string_view text) {
  const Number x = Parse(column, text);
  if (!(x > 0)) throw Failure{column, "'" + std::string(text) + "' is not a positive number"};
  return x;
}

// A length, a thickness, a tracing pipe or its gap: not below zero.
Number Size(const char* column, std::string_view text) {
  const Number x = Parse(column, text);
  if (x < 0) throw Failure{column, "'" + std::string(text) + "' is not a number of 0 or more"};
  return x;
}

// A number of heads: whole and not below zero.
Number Count(const char* column, std::string_view text) {
  const Number x = Parse(column, text);
  if (!(x >= 0) || x != std::floor(x)) {
    throw Failure{column, "'" + std::string(text) + "' is not a whole number of 0 or more"};
  }
  return x;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool Is(std::string_view text, std::string_view lower) {
  text = Trim(text);
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

enum { kKind, kDiameter, kLength, kThickness, kHeads, kTracingDiameter, kGap, kTracing, kNozzles };
constexpr const char* kNames[] = {"kind",        "diameter", "length",
                                  "thickness",   "heads",    "tracing_diameter",
                                  "tracing_gap", "tracing",  "nozzles"};

// One line's shown results: texts for the equivalent diameter, whole
// thousandths for the nozzle totals, whole hundredths for the quantities.
struct Row {
  int kind = 0;                // 0 none, 1 pipe, 2 vessel
  Number D = 0, L = 0, T = 0;  // as typed, for the sizes that look typed wrong
  std::string diameter;
  std::int64_t nozzleArea = 0, nozzleVolume = 0;
  std::int64_t area = 0, surface = 0, volume = 0;
};

std::int64_t Advance(std::int64_t total, Number item) {
  const Number shown = quantities::ParseNumber(quantities::FormatNumber(item, '.'), '.');
  return Whole(static_cast<Number>(total) / 1000 + shown, 1000);
}

void Show(Number S1, Number S2, Number V, Number T, Row& row) {
  row.area = Whole(S1, 100);
  row.surface = T == 0 ? 0 : Whole(S2, 100);
  row.volume = Whole(V, 100);
}

void Compute(const std::vector<std::string_view>& f, const int* at, Row& row) {
  auto text = [&](int c) { return at[c] >= 0 ? f[at[c]] : std::string_view(); };
  if (Is(text(kKind), "pipe") || Is(text(kKind), "管道")) {
    row.kind = 1;
    const Number D0 = Positive("diameter", text(kDiameter));
    Number D = D0;
    const Number L = Size("length", text(kLength));
    const Number T = Size("thickness", text(kThickness));
    if (!text(kTracingDiameter).empty()) {
      const Number d2 = Size("tracing_diameter", text(kTracingDiameter));
      const Number gap = text(kGap).empty() ? 15 : Size("tracing_gap", text(kGap));
      const bool wide = Is(text(kTracing), "wide");
      if (!wide && !Is(text(kTracing), "single") && !Is(text(kTracing), "")) Stop("tracing");
      row.diameter = quantities::FormatNumber(
          quantities::TracedPipeDiameter(
              D0, d2, gap, wide ? quantities::Arrangement::Wide : quantities::Arrangement::Single),
          '.');
      D = quantities::ParseNumber(row.diameter, '.');
    }
    row.D = D0;
    row.L = L;
    row.T = T;
    Number S1, S2, V;
    quantities::TracedPipeQuantities(D0, D, L, T, quantities::Edition::E2000, S1, S2, V);
    Show(S1, S2, V, T, row);
  } else if (Is(text(kKind), "vessel") || Is(text(kKind), "设备")) {
    row.kind = 2;
    const Number D = Positive("diameter", text(kDiameter));
    const Number L = Size("length", text(kLength));
    const Number T = Size("thickness", text(kThickness));
    const Number N = text(kHeads).empty() ? 1 : Count("heads", text(kHeads));
    row.D = D;
    row.L = L;
    row.T = T;
    std::string_view items = text(kNozzles);
    while (!items.empty()) {
      const std::size_t semicolon = items.find(';');
      const std::string_view item = Trim(items.substr(0, semicolon));
      items = semicolon == std::string_view::npos ? "" : items.substr(semicolon + 1);
      if (item.empty()) continue;
      const std::size_t x = item.find_first_of("xX");
      if (x == std::string_view::npos || item.find_first_of("xX", x + 1) != item.npos) {
        throw Failure{"nozzles", "'" + std::string(item) + "' is not an item like 500x200"};
      }
      const Number d = Size("nozzles", Trim(item.substr(0, x)));
      const Number h = Size("nozzles", Trim(item.substr(x + 1)));
      Number S, V;
      quantities::NozzleAddition(d, h, T, S, V);
      row.nozzleArea = Advance(row.nozzleArea, S);
      row.nozzleVolume = Advance(row.nozzleVolume, V);
    }
    Number S1, S2, V;
    quantities::VesselQuantities(D, L, T, N, S1, S2, V);
    Show(S1, static_cast<Number>(row.nozzleArea) / 1000 + S2,
         static_cast<Number>(row.nozzleVolume) / 1000 + V, T, row);
  } else if (Trim(text(kKind)).empty()) {
    throw Failure{"kind", "empty"};
  } else {
    throw Failure{"kind", "'" + std::string(text(kKind)) +
                              "' is not pipe, vessel, valve, flange, elbow, dome, turnup, duct, "
                              "管道, 设备, 阀门, 法兰, 弯头, 拱顶, 法兰翻边 or 风管"};
  }
}

// The sizes that look typed wrong, said as tarvalin-batch says them.
void SayDoubts(const char* file, long line, const Row& row, const std::vector<std::string_view>& f,
               const int* at) {
  const auto say = [&](int column, const char* why) {
    std::fprintf(stderr, "%s:%ld: %s: '%.*s' looks typed wrong: %s\n", file, line, kNames[column],
                 static_cast<int>(f[at[column]].size()), f[at[column]].data(), why);
  };
  if (row.kind == 1 && row.L > 5000) {
    say(kLength, "a pipe longer than 5,000 m in one line (pipe lengths are in m)");
  }
  if (row.kind == 2 && row.L > 0 && row.L < 100) {
    say(kLength, "a vessel shell shorter than 100 mm (shell lengths are in mm: metres typed?)");
  }
  if (row.D < 10) say(kDiameter, "a diameter under 10 mm (diameters are in mm)");
  if (row.kind == 2 && row.D > 100000) {
    say(kDiameter, "a vessel wider than 100,000 mm (diameters are in mm)");
  } else if (row.kind == 1 && row.D > 4000) {
    say(kDiameter, "a pipe wider than 4,000 mm (diameters are in mm)");
  }
  if (row.T > 500) {
    say(kThickness, "insulation thicker than 500 mm (thicknesses are in mm)");
  } else if (row.D > 0 && row.T > 6 * row.D) {
    say(kThickness, "insulation more than 6 times as thick as the diameter");
  } else if (row.T > 100) {
    // A hint, not a mistake: the norm lays such insulation in layers.
    std::fprintf(stderr,
                 "%s:%ld: %s: '%.*s': one layer thicker than 100 mm: hot insulation over 100 mm "
                 "(cold over 75 mm, 80 mm in GB 50126) is laid and taken in layers, written like "
                 "60+60\n",
                 file, line, kNames[kThickness], static_cast<int>(f[at[kThickness]].size()),
                 f[at[kThickness]].data());
  }
}

class Input {
 public:
  explicit Input(const char* path) : fd_(open(path, O_RDONLY)) {
    if (fd_ < 0) Stop("cannot open the input");
    buffer_.resize(1 << 20);
  }
  // Splits the next record into fields (unquoted in scratch where needed);
  // false at the end. line: the physical line it starts on.
  bool Next(std::vector<std::string_view>& fields, long& line) {
    for (;;) {
      if (Split(fields, line)) return true;
      if (eof_) {
        if (begin_ != end_) Stop("an unterminated last line");
        return false;
      }
      Refill();
    }
  }

 private:
  bool Split(std::vector<std::string_view>& fields, long& line) {
    fields.clear();
    scratch_.clear();
    const char* p = buffer_.data() + begin_;
    const char* end = buffer_.data() + end_;
    long lines = 0;
    // Unquoted pieces are views; quoted ones are copied to scratch, whose
    // pieces are kept as offsets until the record is complete.
    std::vector<std::pair<std::size_t, std::size_t>>& quoted = quoted_;
    quoted.clear();
    for (;;) {
      if (p == end) return false;
      if (*p == '"') {
        const std::size_t from = scratch_.size();
        for (++p;; ++p) {
          if (p == end) return false;
          if (*p == '"') {
            if (p + 1 == end) return false;
            if (p[1] != '"') break;
            ++p;
          }
          if (*p == '\n') ++lines;
          scratch_ += *p;
        }
        ++p;
        quoted.push_back({fields.size(), from});
        fields.push_back({});
      } else {
        const char* start = p;
        while (p != end && *p != ',' && *p != '\n') ++p;
        if (p == end) return false;
        fields.emplace_back(start, p - start);
      }
      if (*p == '\n') break;
      if (*p != ',') Stop("text after a closing quote");
      ++p;
    }
    for (std::size_t i = 0; i < quoted.size(); ++i) {
      const std::size_t to = i + 1 < quoted.size() ? quoted[i + 1].second : scratch_.size();
      fields[quoted[i].first] =
          std::string_view(scratch_.data() + quoted[i].second, to - quoted[i].second);
    }
    line = line_;
    line_ += lines + 1;
    begin_ = static_cast<std::size_t>(p + 1 - buffer_.data());
    return true;
  }

  void Refill() {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const ssize_t n = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (n < 0) Stop("cannot read");
    // Telling UTF-8 from GB18030 is work any correct tool does; these files
    // are ASCII, checked eight bytes at a time.
    const char* fresh = buffer_.data() + end_;
    std::uint64_t word, high = 0;
    ssize_t i = 0;
    for (; i + 8 <= n; i += 8) high |= (std::memcpy(&word, fresh + i, 8), word);
    for (; i < n; ++i) high |= static_cast<unsigned char>(fresh[i]);
    if ((high & 0x8080808080808080) != 0) Stop("a byte beyond ASCII");
    eof_ = n == 0;
    end_ += static_cast<std::size_t>(n);
  }

  int fd_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool eof_ = false;
  long line_ = 1;
  std::string scratch_;
  std::vector<std::pair<std::size_t, std::size_t>> quoted_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[2], "-o") != 0) Stop("usage: batch_reference IN -o OUT");
  Input input(argv[1]);
  const int fd = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) Stop("cannot create the output");
  Output out(fd);

  std::vector<std::string_view> fields;
  long line;
  if (!input.Next(fields, line)) Stop("no header");
  int at[9];
  std::fill(std::begin(at), std::end(at), -1);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (int c = 0; c < 9; ++c) {
      if (fields[i] == kNames[c]) at[c] = static_cast<int>(i);
    }
    out.Field(fields[i]);
    out.Put(',');
  }
  out.Put(
      "equivalent_diameter,nozzle_area,nozzle_volume,anticorrosion_area_m2,"
      "insulation_surface_m2,insulation_volume_m3,error\n");
  const std::size_t width = fields.size();
  int failed = 0;
  std::int64_t totals[2][3] = {};
  bool any[2] = {};

  while (input.Next(fields, line)) {
    if (fields.size() > width) Stop("more fields than the header");
    for (const std::string_view f : fields) {
      out.Field(f);
      out.Put(',');
    }
    for (std::size_t i = fields.size(); i < width; ++i) out.Put(',');
    fields.resize(width);
    Row row;
    std::string error;
    bool blank = true;
    for (const std::string_view f : fields) blank = blank && f.empty();
    try {
      if (!blank) Compute(fields, at, row);
      if (row.kind != 0) SayDoubts(argv[1], line, row, fields, at);
    } catch (Failure& f) {
      ++failed;
      std::fprintf(stderr, "%s:%ld: %s: %s\n", argv[1], line, f.column, f.message.c_str());
      error = std::string(f.column) + ": " + f.message;
      row = Row{};
    } catch (const quantities::Error&) {
      Stop("an arithmetic error");
    }
    out.Put(row.diameter);
    out.Put(',');
    if (row.kind == 2) {
      out.Scaled(row.nozzleArea, 3);
      out.Put(',');
      out.Scaled(row.nozzleVolume, 3);
      out.Put(',');
    } else {
      out.Put(",,");
    }
    if (row.kind != 0) {
      const int k = row.kind - 1;
      const std::int64_t shown[3] = {row.area, row.surface, row.volume};
      for (int i = 0; i < 3; ++i) {
        out.Scaled(shown[i], 2);
        out.Put(',');
        totals[k][i] += shown[i];
      }
      any[k] = true;
    } else {
      out.Put(",,,");
    }
    out.Field(error);
    out.Put('\n');
  }

  const char* labels[2] = {"pipe total", "vessel total"};
  for (int k = 0; k < 2; ++k) {
    if (!any[k]) continue;
    for (std::size_t i = 0; i < width + 3; ++i) {
      if (static_cast<int>(i) == at[kKind]) out.Put(labels[k]);
      out.Put(',');
    }
    for (int i = 0; i < 3; ++i) {
      out.Scaled(totals[k][i], 2);
      out.Put(',');
    }
    out.Put('\n');
  }
  out.Flush();
  if (close(fd) != 0) Stop("cannot write");
  return failed != 0 ? 1 : 0;
}
