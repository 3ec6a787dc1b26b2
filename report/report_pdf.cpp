// SPDX-License-Identifier: GPL-3.0-or-later
// The report drawn with cairo onto PDF pages, fonts from fontconfig through
// FreeType. Each page is drawn into a recording first, so that every footer
// can name the number of pages; then the pages go into the PDF, which is
// streamed into a temporary file that replaces the target only when complete.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/last_error.h"
#include "core/unicode.h"
#include "report/report.h"
#include "report/report_data.h"
#include "report/report_texts.h"

namespace report {
namespace {

// Page sizes in points (1/72 inch).
constexpr double A4_WIDTH = 595.28, A4_HEIGHT = 841.89;
constexpr double LETTER_WIDTH = 612, LETTER_HEIGHT = 792;
constexpr double MARGIN = 50;
constexpr double FOOTER_GAP = 24;  // from the bottom margin up to the last body line

constexpr double TITLE_SIZE = 18;
constexpr double HEADING_SIZE = 12.5;
constexpr double BODY_SIZE = 9.5;
constexpr double SMALL_SIZE = 7.5;
constexpr double LINE = 13.5;  // body line height

// Charts: two columns, as many rows as the page holds.
constexpr int CHART_COLUMNS = 2;
constexpr double CHART_HEIGHT = 150;
constexpr double CHART_GAP = 16;

struct Colour {
  double r, g, b;
};
constexpr Colour BLACK{0, 0, 0};
constexpr Colour GREY{0.45, 0.45, 0.45};
constexpr Colour RULE{0.75, 0.75, 0.75};
constexpr Colour GRID{0.88, 0.88, 0.88};
constexpr Colour CURVE{0.10, 0.30, 0.65};
constexpr Colour BLEEDING{0.80, 0.12, 0.20};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::string DateText(DateKey key) {
  return Format("%04u-%02u-%02u", key >> 16, (key >> 8) & 0xFF, key & 0xFF);
}

std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

// Trailing blanks of the prediction's texts ("... period(s). ") would only
// widen the page.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

const char* IntensityName(std::int32_t intensity) {
  switch (intensity) {
    case 1:
      return Tr("Slight");
    case 2:
      return Tr("Norm");
    case 3:
      return Tr("Heavy");
    default:
      return "";
  }
}

// The two faces of the report: DejaVu Sans read with FreeType from the files
// the screen's text comes from too (package fonts-dejavu-core), loaded once
// and kept for the program's life, as cairo needs a FreeType face to outlive
// every surface that drew with it. Without the files, cairo's own sans-serif.
class Fonts {
 public:
  static const Fonts& Get() {
    static const Fonts fonts;
    return fonts;
  }
  cairo_font_face_t* Regular() const { return regular_; }
  cairo_font_face_t* Bold() const { return bold_; }

 private:
  Fonts() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    regular_ = Face("DejaVuSans.ttf", CAIRO_FONT_WEIGHT_NORMAL);
    bold_ = Face("DejaVuSans-Bold.ttf", CAIRO_FONT_WEIGHT_BOLD);
  }
  cairo_font_face_t* Face(const char* file, cairo_font_weight_t weight) {
    FT_Face face = nullptr;
    const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + file;
    if (library_ && FT_New_Face(library_, path.c_str(), 0, &face) == 0) {
      return cairo_ft_font_face_create_for_ft_face(face, 0);
    }
    return cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, weight);
  }
  FT_Library library_ = nullptr;
  cairo_font_face_t* regular_ = nullptr;
  cairo_font_face_t* bold_ = nullptr;
};

enum class Weight { Regular, Bold };
enum class Align { Left, Right, Centre };

// The pages of one report. Drawing goes to the current page; NewPage starts
// another. Every page is a recording until Write puts them into the PDF.
class Document {
 public:
  Document(Paper paper, const Fonts& fonts)
      : width_(paper == Paper::Letter ? LETTER_WIDTH : A4_WIDTH),
        height_(paper == Paper::Letter ? LETTER_HEIGHT : A4_HEIGHT),
        fonts_(fonts) {
    NewPage();
  }
  ~Document() {
    cairo_destroy(cr_);
    for (cairo_surface_t* page : pages_) cairo_surface_destroy(page);
  }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  cairo_t* Cr() const { return cr_; }
  double Left() const { return MARGIN; }
  double Right() const { return width_ - MARGIN; }
  double Width() const { return width_ - 2 * MARGIN; }
  double Top() const { return MARGIN; }
  double Bottom() const { return height_ - MARGIN - FOOTER_GAP; }
  double y = MARGIN;  // where the next line goes

  void NewPage() {
    if (cr_) cairo_destroy(cr_);
    const cairo_rectangle_t extents{0, 0, width_, height_};
    pages_.push_back(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
    cr_ = cairo_create(pages_.back());
    y = Top();
  }
  // Starts a new page unless height still fits below y.
  void Room(double height) {
    if (y + height > Bottom()) NewPage();
  }

  void Font(double size, Weight weight = Weight::Regular) const {
    cairo_set_font_face(cr_, weight == Weight::Bold ? fonts_.Bold() : fonts_.Regular());
    cairo_set_font_size(cr_, size);
  }
  double TextWidth(const std::string& text) const {
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    return e.x_advance;
  }
  // baseline at y; x is the left end, the right end or the centre.
  void Text(double x, double baseline, const std::string& text, Align align = Align::Left,
            Colour colour = BLACK) const {
    if (text.empty()) return;
    const double w = align == Align::Left ? 0 : TextWidth(text);
    cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
    cairo_move_to(cr_, align == Align::Right ? x - w : align == Align::Centre ? x - w / 2 : x, baseline);
    cairo_show_text(cr_, text.c_str());
  }
  void Line(double x0, double y0, double x1, double y1, Colour colour, double width = 0.5) const {
    cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_stroke(cr_);
  }

  // The words of text in lines no wider than width (in the current font); a
  // word wider than a line is broken between characters.
  std::vector<std::string> Wrap(const std::string& text, double width) const {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
      const size_t newline = text.find('\n', at);
      const std::string paragraph = text.substr(at, newline == std::string::npos ? std::string::npos : newline - at);
      at = newline == std::string::npos ? text.size() : newline + 1;
      std::string line;
      size_t w = 0;
      while (w <= paragraph.size()) {
        size_t end = paragraph.find(' ', w);
        if (end == std::string::npos) end = paragraph.size();
        std::string word = paragraph.substr(w, end - w);
        w = end + 1;
        const std::string tried = line.empty() ? word : line + " " + word;
        if (TextWidth(tried) <= width) {
          line = tried;
          continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
        while (TextWidth(word) > width) {  // cut inside the word, never inside a character
          size_t cut = word.size();
          do {
            --cut;
            while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
          } while (cut > 1 && TextWidth(word.substr(0, cut)) > width);
          if (cut == 0) cut = word.size();
          lines.push_back(word.substr(0, cut));
          word = word.substr(cut);
        }
        line = word;
      }
      lines.push_back(line);
    }
    return lines;
  }

  // A paragraph in the body font from the left margin, wrapped, with page
  // breaks between its lines.
  void Paragraph(const std::string& text, double indent = 0, Colour colour = BLACK,
                 Weight weight = Weight::Regular) {
    Font(BODY_SIZE, weight);
    for (const std::string& line : Wrap(text, Width() - indent)) {
      Room(LINE);
      Text(Left() + indent, y + BODY_SIZE, line, Align::Left, colour);
      y += LINE;
    }
  }
  void Heading(const std::string& text) {
    Room(2 * LINE + HEADING_SIZE);
    y += LINE / 2;
    Font(HEADING_SIZE, Weight::Bold);
    Text(Left(), y + HEADING_SIZE, text);
    y += HEADING_SIZE + 4;
    Line(Left(), y, Right(), y, RULE);
    y += 6;
  }

  // Puts the pages into a PDF streamed to writer, each with its footer.
  // False when cairo or the writer failed.
  bool Write(platform::AtomicFileWriter& writer, const std::string& title, const std::string& footer) {
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(Stream, &writer, width_, height_);
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "Lunetta");
    cr_ = cairo_create(pdf);
    const int count = static_cast<int>(pages_.size());
    for (int i = 0; i < count; ++i) {
      cairo_set_source_surface(cr_, pages_[static_cast<size_t>(i)], 0, 0);
      cairo_paint(cr_);
      const double baseline = height_ - MARGIN + SMALL_SIZE;
      Line(Left(), baseline - SMALL_SIZE - 5, Right(), baseline - SMALL_SIZE - 5, RULE);
      Font(SMALL_SIZE);
      Text(Left(), baseline, footer, Align::Left, GREY);
      Text(Right(), baseline, Format(Tr("Page %d of %d"), i + 1, count), Align::Right, GREY);
      cairo_show_page(cr_);
    }
    const bool drawn = cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(pdf);
    const bool written = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    return drawn && written;
  }

 private:
  static cairo_status_t Stream(void* closure, const unsigned char* data, unsigned int length) {
    return static_cast<platform::AtomicFileWriter*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                                   : CAIRO_STATUS_WRITE_ERROR;
  }

  double width_, height_;
  const Fonts& fonts_;
  std::vector<cairo_surface_t*> pages_;
  cairo_t* cr_ = nullptr;
};

std::string RunText(const DayRun& run) {
  if (run.first == 0) return Tr("none predicted");
  if (run.first == run.last) return DateText(run.first);
  return Format(Tr("%s to %s"), DateText(run.first).c_str(), DateText(run.last).c_str());
}

// A label and its value on one line, the values aligned in a column.
void Field(Document& doc, const std::string& label, const std::string& value, double valueAt = 170) {
  doc.Font(BODY_SIZE);
  const std::vector<std::string> lines = doc.Wrap(value, doc.Width() - valueAt);
  doc.Room(LINE * static_cast<double>(lines.size()));
  doc.Text(doc.Left(), doc.y + BODY_SIZE, label, Align::Left, GREY);
  for (const std::string& line : lines) {
    doc.Text(doc.Left() + valueAt, doc.y + BODY_SIZE, line);
    doc.y += LINE;
  }
}

void DrawTitle(Document& doc, const ReportData& data) {
  doc.Font(TITLE_SIZE, Weight::Bold);
  doc.Text(doc.Left(), doc.y + TITLE_SIZE, Tr("Cycle report"));
  doc.y += TITLE_SIZE + 12;
  Field(doc, Tr("Name"), Utf8(data.user));
  Field(doc, Tr("Range"), Format(Tr("%s to %s"), DateText(data.from).c_str(), DateText(data.to).c_str()));
  Field(doc, Tr("Made on"), DateText(data.today));
}

std::string Number(double value) { return Format("%.1f", value); }

void DrawSummary(Document& doc, const ReportData& data) {
  const CycleSummary& s = data.summary;
  doc.Heading(Tr("Summary"));
  Field(doc, Tr("Cycles counted"), Format("%d", s.counted));
  Field(doc, Tr("Left out"),
        Format("%d: %s", s.invalid + s.discarded, Trimmed(Utf8(data.leftOut)).c_str()));
  doc.Paragraph(Tr("A period is counted when it lasts 2 to 7 days, its cycle when it lasts 21 to 36 days; "
                   "the cycle under way is not counted yet. A period left out adds its days to the cycle "
                   "before it."),
                170, GREY);
  // The status speaks of the whole diary, as the diary shows it.
  if (!data.status.empty()) Field(doc, Tr("Prediction (whole diary)"), Trimmed(Utf8(data.status)));
  doc.y += LINE / 2;

  // Lengths of the counted cycles: one row each for cycles and periods.
  const double columns[] = {170, 240, 305, 370, 470};  // right ends of the value columns
  doc.Room(3 * LINE);
  doc.Font(BODY_SIZE, Weight::Bold);
  const char* heads[] = {Tr("mean"), Tr("shortest"), Tr("longest"), Tr("std. deviation")};
  doc.Text(doc.Left(), doc.y + BODY_SIZE, Tr("Days"), Align::Left, GREY);
  for (int c = 0; c < 4; ++c) doc.Text(doc.Left() + columns[c + 1], doc.y + BODY_SIZE, heads[c], Align::Right);
  doc.y += LINE;
  doc.Font(BODY_SIZE);
  const std::pair<const char*, const LengthSummary*> rows[] = {{Tr("Cycle length"), &s.cycle},
                                                                {Tr("Period length"), &s.period}};
  for (const auto& [name, length] : rows) {
    doc.Text(doc.Left(), doc.y + BODY_SIZE, name);
    const std::string values[] = {
        length->count ? Number(length->mean) : "-", length->count ? Format("%d", length->shortest) : "-",
        length->count ? Format("%d", length->longest) : "-", length->count > 1 ? Number(length->spread) : "-"};
    for (int c = 0; c < 4; ++c) doc.Text(doc.Left() + columns[c + 1], doc.y + BODY_SIZE, values[c], Align::Right);
    doc.y += LINE;
  }
  doc.y += LINE / 2;

  Field(doc, Tr("Last period start"), data.lastPeriodStart ? DateText(data.lastPeriodStart) : Tr("none"));
  Field(doc, Tr("Next expected period"), RunText(data.nextPeriod));
  Field(doc, Tr("Fertile days"), RunText(data.fertileDays));
  doc.Paragraph(Tr("These dates are an estimate from past cycles, not contraception."), 170, BLACK, Weight::Bold);
}

void DrawCycleTable(Document& doc, const ReportData& data) {
  doc.Heading(Tr("Cycles"));
  if (data.cycles.empty()) {
    doc.Paragraph(Tr("No period begins in this range."));
    return;
  }
  struct Column {
    const char* title;
    double at;  // left end, or right end for numbers
    Align align;
  };
  const Column columns[] = {{Tr("Start"), 0, Align::Left},          {Tr("Cycle"), 110, Align::Right},
                            {Tr("Period"), 160, Align::Right},      {Tr("Strongest"), 180, Align::Left},
                            {Tr("Cramps"), 295, Align::Right},      {Tr("PMS"), 340, Align::Right},
                            {Tr("Remark"), 360, Align::Left}};
  auto header = [&] {
    doc.Font(BODY_SIZE, Weight::Bold);
    for (const Column& c : columns) doc.Text(doc.Left() + c.at, doc.y + BODY_SIZE, c.title, c.align);
    doc.y += LINE;
    doc.Font(SMALL_SIZE);
    doc.Text(doc.Left() + columns[1].at, doc.y + SMALL_SIZE, Tr("days"), Align::Right, GREY);
    doc.Text(doc.Left() + columns[2].at, doc.y + SMALL_SIZE, Tr("days"), Align::Right, GREY);
    doc.Text(doc.Left() + columns[3].at, doc.y + SMALL_SIZE, Tr("bleeding"), Align::Left, GREY);
    doc.Text(doc.Left() + columns[4].at, doc.y + SMALL_SIZE, Tr("days"), Align::Right, GREY);
    doc.Text(doc.Left() + columns[5].at, doc.y + SMALL_SIZE, Tr("days"), Align::Right, GREY);
    doc.y += SMALL_SIZE + 4;
    doc.Line(doc.Left(), doc.y, doc.Right(), doc.y, RULE);
    doc.y += 3;
  };
  doc.Room(3 * LINE);
  header();
  for (const CycleRow& row : data.cycles) {
    if (doc.y + LINE > doc.Bottom()) {
      doc.NewPage();
      header();
    }
    const bool counted = row.fate == PeriodFate::Counted;
    const Colour colour = counted ? BLACK : GREY;
    const char* remark = row.fate == PeriodFate::Discarded ? Tr("discarded period, not counted")
                         : row.running                     ? Tr("under way, not counted yet")
                         : counted                         ? ""
                                                           : Tr("invalid cycle, not counted");
    const bool showCycle = row.fate != PeriodFate::Discarded && !row.running;
    doc.Font(BODY_SIZE);
    const double base = doc.y + BODY_SIZE;
    doc.Text(doc.Left() + columns[0].at, base, DateText(row.start), Align::Left, colour);
    doc.Text(doc.Left() + columns[1].at, base, showCycle ? Format("%d", row.cycleLength) : "-", Align::Right, colour);
    doc.Text(doc.Left() + columns[2].at, base, Format("%d", row.periodLength), Align::Right, colour);
    doc.Text(doc.Left() + columns[3].at, base, IntensityName(row.strongest), Align::Left, colour);
    doc.Text(doc.Left() + columns[4].at, base, Format("%d", row.crampsDays), Align::Right, colour);
    doc.Text(doc.Left() + columns[5].at, base, Format("%d", row.pmsDays), Align::Right, colour);
    doc.Text(doc.Left() + columns[6].at, base, remark, Align::Left, colour);
    doc.y += LINE;
  }
}

// Temperatures in the report's unit.
double InUnit(std::int32_t hundredthsF, TemperatureUnit unit) {
  // A measured 97.5 F is stored one hundredth above it; it is 97.5 F all the same.
  const double f = (hundredthsF == MEASURED_97_5_F ? NO_TEMPERATURE : hundredthsF) / 100.0;
  return unit == TemperatureUnit::Celsius ? (f - 32) * 5 / 9 : f;
}

// One scale for every chart, so that curves compare at a glance: whole
// steps around the lowest and highest temperature of the charts.
struct Scale {
  double low, high, step;
};

Scale TemperatureScale(const ReportData& data, TemperatureUnit unit) {
  const double step = unit == TemperatureUnit::Celsius ? 0.2 : 0.5;
  double low = 1e9, high = -1e9;
  for (const CycleChart& chart : data.charts) {
    for (const std::int32_t t : chart.temperature) {
      if (t == NO_TEMPERATURE) continue;
      low = std::min(low, InUnit(t, unit));
      high = std::max(high, InUnit(t, unit));
    }
  }
  if (low > high) {  // no temperature at all: the usual range of a basal curve
    low = unit == TemperatureUnit::Celsius ? 36.0 : 97.0;
    high = unit == TemperatureUnit::Celsius ? 37.2 : 99.0;
  }
  Scale s{std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step, step};
  if (s.high - s.low < 4 * step) s.high = s.low + 4 * step;
  while ((s.high - s.low) / s.step > 8) s.step *= 2;  // at most eight grid lines
  return s;
}

void DrawChart(Document& doc, const CycleChart& chart, double x, double y, double w, double h, const Scale& scale,
               TemperatureUnit unit) {
  cairo_t* cr = doc.Cr();
  const auto days = static_cast<int>(chart.temperature.size());
  doc.Font(BODY_SIZE, Weight::Bold);
  const std::string title = chart.running
                                ? Format(Tr("From %s, under way (%d days so far)"), DateText(chart.start).c_str(), days)
                                : Format(Tr("From %s, %d days"), DateText(chart.start).c_str(), days);
  doc.Text(x, y + BODY_SIZE, title);

  // The plot: temperatures above, a strip of bleeding days below.
  const double labelWidth = 28;
  const double px = x + labelWidth, pw = w - labelWidth - 4;
  const double py = y + LINE + 4, ph = h - LINE - 4 - 30;
  const double stripTop = py + ph + 4, stripHeight = 9;
  const double dayWidth = pw / std::max(days, 1);
  auto dayX = [&](int day) { return px + (day + 0.5) * dayWidth; };  // day 0: the cycle's first
  auto tempY = [&](double t) { return py + ph - (t - scale.low) / (scale.high - scale.low) * ph; };

  doc.Font(SMALL_SIZE);
  const int steps = static_cast<int>(std::lround((scale.high - scale.low) / scale.step));
  for (int i = 0; i <= steps; ++i) {
    const double t = scale.low + i * scale.step;
    doc.Line(px, tempY(t), px + pw, tempY(t), GRID);
    doc.Text(px - 3, tempY(t) + SMALL_SIZE / 3, Format("%.1f", t), Align::Right, GREY);
  }
  // Cycle days along the bottom: every seventh (fewer on a long cycle), and
  // the last where it does not crowd the one before.
  const int every = 7 * std::max(1, days / 50 + 1);
  for (int day = 0; day < days; ++day) {
    if (day % every != 0 && (day != days - 1 || day % every < every / 2)) continue;
    if (day % every == 0) doc.Line(dayX(day), py, dayX(day), py + ph, GRID);
    doc.Text(dayX(day), stripTop + stripHeight + SMALL_SIZE + 2, Format("%d", day + 1), Align::Centre, GREY);
  }
  cairo_set_source_rgb(cr, RULE.r, RULE.g, RULE.b);
  cairo_set_line_width(cr, 0.5);
  cairo_rectangle(cr, px, py, pw, ph);
  cairo_stroke(cr);

  // Bleeding days: a bar as high as the bleeding was strong.
  cairo_set_source_rgb(cr, BLEEDING.r, BLEEDING.g, BLEEDING.b);
  for (int day = 0; day < days; ++day) {
    const std::int32_t b = std::clamp(chart.bleeding[static_cast<size_t>(day)], 0, 3);
    if (b == 0) continue;
    const double bar = stripHeight * b / 3;
    cairo_rectangle(cr, px + day * dayWidth + dayWidth * 0.15, stripTop + stripHeight - bar, dayWidth * 0.7, bar);
  }
  cairo_fill(cr);

  // The basal curve: measured days joined, across missed mornings too.
  cairo_save(cr);
  cairo_rectangle(cr, px, py, pw, ph);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, CURVE.r, CURVE.g, CURVE.b);
  cairo_set_line_width(cr, 0.9);
  bool started = false;
  for (int day = 0; day < days; ++day) {
    const std::int32_t t = chart.temperature[static_cast<size_t>(day)];
    if (t == NO_TEMPERATURE) continue;
    if (started) {
      cairo_line_to(cr, dayX(day), tempY(InUnit(t, unit)));
    } else {
      cairo_move_to(cr, dayX(day), tempY(InUnit(t, unit)));
      started = true;
    }
  }
  cairo_stroke(cr);
  const double dot = std::min(1.8, dayWidth * 0.35);
  for (int day = 0; day < days; ++day) {
    const std::int32_t t = chart.temperature[static_cast<size_t>(day)];
    if (t == NO_TEMPERATURE) continue;
    cairo_arc(cr, dayX(day), tempY(InUnit(t, unit)), dot, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  if (!started) {
    doc.Text(px + pw / 2, py + ph / 2, Tr("no temperatures"), Align::Centre, GREY);
  }
}

void DrawCharts(Document& doc, const ReportData& data, TemperatureUnit unit) {
  if (data.charts.empty()) return;
  doc.NewPage();
  doc.Heading(Tr("Temperature by cycle day"));
  doc.Paragraph(Format(Tr("Basal temperature in %s by day of the cycle; red bars mark bleeding days, higher for "
                          "stronger bleeding."),
                       unit == TemperatureUnit::Celsius ? "\u00B0C" : "\u00B0F"),
                0, GREY);
  doc.y += 6;
  const Scale scale = TemperatureScale(data, unit);
  const double w = (doc.Width() - CHART_GAP * (CHART_COLUMNS - 1)) / CHART_COLUMNS;
  size_t i = 0;
  while (i < data.charts.size()) {
    doc.Room(CHART_HEIGHT);
    for (int c = 0; c < CHART_COLUMNS && i < data.charts.size(); ++c, ++i) {
      DrawChart(doc, data.charts[i], doc.Left() + c * (w + CHART_GAP), doc.y, w, CHART_HEIGHT, scale, unit);
    }
    doc.y += CHART_HEIGHT + CHART_GAP;
  }
}

void DrawNotes(Document& doc, const ReportData& data) {
  doc.Heading(Tr("Notes"));
  if (data.notes.empty()) {
    doc.Paragraph(Tr("No notes in this range."));
    return;
  }
  constexpr double TEXT_AT = 150;
  for (const NoteRow& note : data.notes) {
    std::string marks;
    if (note.marks & NOTE_CRAMPS) marks = Tr("Cramps");
    if (note.marks & NOTE_PMS) marks += std::string(marks.empty() ? "" : ", ") + Tr("PMS");
    doc.Font(BODY_SIZE);
    std::vector<std::string> lines = doc.Wrap(Utf8(note.text), doc.Width() - TEXT_AT);
    if (lines.empty()) lines.emplace_back();
    // The date stays with the first line of its text.
    doc.Room(LINE);
    doc.Text(doc.Left(), doc.y + BODY_SIZE, DateText(note.day));
    doc.Text(doc.Left() + 68, doc.y + BODY_SIZE, marks, Align::Left, GREY);
    for (size_t l = 0; l < lines.size(); ++l) {
      if (l > 0) doc.Room(LINE);
      doc.Text(doc.Left() + TEXT_AT, doc.y + BODY_SIZE, lines[l]);
      doc.y += LINE;
    }
  }
}

}  // namespace

bool WriteReport(UserData& store, const ReportOptions& options, const std::string& hostPath) {
  const ReportData data = GatherReport(store, options.user, options.from, options.to, options.today);
  Document doc(options.paper, Fonts::Get());
  DrawTitle(doc, data);
  if (!data.hasData) {
    doc.y += LINE;
    doc.Paragraph(Format(Tr("The diary holds no bleeding, temperature or note from %s to %s."),
                         DateText(data.from).c_str(), DateText(data.to).c_str()));
  } else {
    DrawSummary(doc, data);
    DrawCycleTable(doc, data);
    DrawCharts(doc, data, options.unit);
    if (!data.charts.empty()) doc.NewPage();
    DrawNotes(doc, data);
  }

  platform::AtomicFileWriter writer;
  if (!writer.Open(hostPath)) return false;
  SetLastError(ERROR_SUCCESS);
  const std::string user = Utf8(options.user);
  const std::string footer = Format(Tr("Lunetta cycle report of %s, %s to %s"), user.c_str(),
                                    DateText(data.from).c_str(), DateText(data.to).c_str());
  if (!doc.Write(writer, Format(Tr("Cycle report of %s"), user.c_str()), footer)) {
    // A failed write has set its own code; a drawing that failed has not.
    if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_WRITE_FAULT);
    writer.Abort();
    return false;
  }
  return writer.Commit();
}

SYSTEMTIME DefaultFrom(const SYSTEMTIME& to) {
  // The same day a year before, or the 28th for a 29 February; then the day after.
  SYSTEMTIME yearBefore{static_cast<WORD>(to.wYear - 1), to.wMonth, 0, to.wDay, 0, 0, 0, 0};
  if (to.wMonth == 2 && to.wDay == 29) yearBefore.wDay = 28;
  return AddDays(FromDateKey(ToDateKey(yearBefore)), 1);
}

}  // namespace report
