#include "layout/chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "numrules/errors.h"
#include "numrules/numbers.h"

namespace zel {
namespace {

constexpr std::u16string_view kCaption =
    u"Точка — уровень утром, до подмены воды и внесения удобрений в этот день.";

// Every colour is meant for the chart's white: against it the line stands
// at 7,7:1, the tests at 5,9:1, the changes' marks and today at 5,8:1 and
// 5,9:1; the band and the grid are light on purpose, behind everything.
constexpr Rgb kPaper = kChartColours.background.rgb;
constexpr Rgb kInk = kChartColours.text.rgb;
constexpr Rgb kGrid{226, 226, 226};
constexpr Rgb kAxis{96, 96, 96};
constexpr Rgb kBand{206, 234, 206};
constexpr Rgb kLevel{0, 82, 164};
constexpr Rgb kTest{196, 30, 30};
constexpr Rgb kChange{0, 112, 132};
constexpr Rgb kToday{100, 100, 100};

// A face measures its own text; the layout only needs to keep labels apart
// and out of the plot, so it counts a character as this much of the type.
constexpr double kCharWidth = 0.62;

// The most date labels a chart holds, however long it runs.
constexpr int kMostDates = 10;

double power10(int k) {
    double p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    return p;
}

// The levels' scale: 0 to the least multiple of a round step (1, 2 or 5
// times a power of ten, at most five steps) that reaches `top`; 0 to 1 for
// levels all below a millionth of a mg/l, which the chart cannot tell from 0.
//   top 18,75 -> 0, 5, 10, 15, 20      top 0,76 -> 0, 0,2, 0,4, 0,6, 0,8
void roundScale(Chart& chart, double top, char16_t separator) {
    if (!(top >= 1e-6) || !std::isfinite(top)) top = 1;
    const double least = top / 5;
    const int e = static_cast<int>(std::floor(std::log10(least)));
    // k units of 10^e, divided rather than multiplied below 1 so that 0,6 is
    // the double nearest 0,6 and not 3 * 0,2.
    auto value = [e](long long k) { return e >= 0 ? k * power10(e) : k / power10(-e); };
    long long unit = 10;
    for (const long long u : {1, 2, 5})
        if (value(u) >= least) {
            unit = u;
            break;
        }
    const auto steps = std::max(1LL, static_cast<long long>(std::ceil(top / value(unit) - 1e-9)));
    chart.yMax = value(steps * unit);
    for (long long i = 0; i <= steps; ++i)
        chart.yTicks.push_back({value(i * unit), display(value(i * unit), separator)});
}

// "14.12"
std::u16string dayAndMonth(Date date) {
    const std::chrono::year_month_day ymd{date};
    const unsigned d = unsigned(ymd.day()), m = unsigned(ymd.month());
    return {char16_t(u'0' + d / 10), char16_t(u'0' + d % 10), u'.', char16_t(u'0' + m / 10),
            char16_t(u'0' + m % 10)};
}

double textWidth(std::u16string_view text, double size) {
    return double(text.size()) * kCharWidth * size;
}

// The text in lines no wider than `room`, broken at spaces; a word longer
// than that keeps a line of its own.
std::vector<std::u16string> wrapped(std::u16string_view text, double size, double room) {
    std::vector<std::u16string> lines;
    std::u16string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = std::min(text.find(u' ', at), text.size());
        const std::u16string_view word = text.substr(at, space - at);
        if (!line.empty() && textWidth(line + u' ' + std::u16string(word), size) > room) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) line += u' ';
        line += word;
        at = space + 1;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

Projection chartedProjection(const ProjectionSetup& setup, Date today, int weeks) {
    const Date first = chartStart(setup.log, today);
    return project(setup, first, int((today - first).count()) + weeks * 7);
}

Chart chartOf(const Projection& projection, const TankSettings& settings, int nutrient, Date today,
              char16_t separator) {
    const auto n = static_cast<std::size_t>(nutrient);
    const std::vector<ProjectedDay>& days = projection.days;
    Chart c;
    c.title = std::u16string(kNutrientNames[n]) + u", мг/л";
    c.caption = kCaption;
    c.xMax = std::max(1.0, double(days.size()) - 1);

    double top = 0;
    auto reach = [&](double v) {
        if (std::isfinite(v)) top = std::max(top, v);
    };
    for (std::size_t i = 0; i < days.size(); ++i) {
        const double x = double(i);
        c.line.push_back({x, days[i].morning[n]});
        reach(days[i].morning[n]);
        if (const auto& t = days[i].tested[n]) {
            c.tests.push_back({x, *t});
            reach(*t);
        }
        if (days[i].change) c.changes.push_back(x);
    }
    try {
        c.band = bandValues(settings.band[n], settings.separator);
    } catch (const NumError&) {
        c.band.reset();  // the settings' checks let no such band through
    }
    if (c.band) reach(c.band->second);
    roundScale(c, top, separator);

    const int weeks = int(days.size() + 6) / 7;
    const std::size_t every = std::size_t(7 * std::max(1, (weeks + kMostDates - 1) / kMostDates));
    for (std::size_t i = 0; i < days.size(); i += every)
        c.xTicks.push_back({double(i), dayAndMonth(days[i].date)});
    if (!days.empty()) {
        const auto at = (today - days.front().date).count();
        if (at >= 0 && at < std::ptrdiff_t(days.size())) c.today = double(at);
    }
    return c;
}

ChartLayout layoutChart(const Chart& c, double width, double height) {
    ChartLayout out;
    out.width = width;
    out.height = height;
    // Each shape is made in place: a variant pushed whole makes GCC 12 warn
    // of a member it cannot see initialized.
    auto add = [&out](auto shape) {
        out.shapes.emplace_back(std::in_place_type<decltype(shape)>, std::move(shape));
    };
    add(ChartRect{0, 0, width, height, kPaper});
    // No tank, no chart: its white alone, without axes or legend.
    if (c.line.empty()) return out;

    // The type grows with the chart; everything else is measured in it.
    const double type = std::clamp(height / 24, 8.0, 12.0);
    const double small = type * 0.9, pad = type * 0.8;
    std::size_t labelChars = 1;
    for (const ChartTick& t : c.yTicks) labelChars = std::max(labelChars, t.label.size());

    const double titleBase = pad + type * 1.15;
    const double left = pad + double(labelChars) * kCharWidth * small + type * 0.5;
    const double right = std::max(left, width - pad - textWidth(u"00.00", small) / 2);
    const double top = titleBase + type * 1.2;
    const std::vector<std::u16string> caption = wrapped(c.caption, small, width - 2 * pad);
    const double lineStep = small * 1.25;
    const double captionBase =
        height - pad - double(std::max<std::size_t>(caption.size(), 1) - 1) * lineStep;
    const double dateBase = captionBase - type * 1.7;
    const double bottom = std::max(top, dateBase - type * 1.3);
    out.plot = {left, top, right - left, bottom - top, kPaper};
    auto X = [&](double day) { return c.xMax > 0 ? left + day / c.xMax * (right - left) : left; };
    auto Y = [&](double v) { return c.yMax > 0 ? bottom - v / c.yMax * (bottom - top) : bottom; };
    auto line = [&](std::vector<ChartPoint> points, Rgb colour, double w, bool dashed = false) {
        add(ChartLine{std::move(points), colour, w, dashed});
    };
    auto text = [&](double x, double y, std::u16string_view t, double size, Rgb ink,
                    TextAnchor anchor = TextAnchor::Start, bool bold = false) {
        add(ChartText{{x, y}, std::u16string(t), size, ink, anchor, bold});
    };

    // Behind the levels: the band, the levels' grid, the changes and today.
    if (c.band) {
        const double high = Y(std::clamp(c.band->second, 0.0, c.yMax));
        const double low = Y(std::clamp(c.band->first, 0.0, c.yMax));
        add(ChartRect{left, high, right - left, std::max(low - high, 1.0), kBand});
    }
    for (const ChartTick& t : c.yTicks)
        if (t.at > 0) line({{left, Y(t.at)}, {right, Y(t.at)}}, kGrid, 1);
    for (const double d : c.changes)
        line({{X(d), bottom}, {X(d), bottom - type * 0.7}}, kChange, std::max(1.5, type / 6));
    if (c.today) {
        const double x = X(*c.today);
        line({{x, top}, {x, bottom}}, kToday, 1, true);
        const bool late = x > left + (right - left) * 0.7;
        text(late ? x - type * 0.3 : x + type * 0.3, top + type, u"сегодня", small, kToday,
             late ? TextAnchor::End : TextAnchor::Start);
    }

    // The levels and the tests over them.
    std::vector<ChartPoint> mornings;
    for (const ChartPoint& p : c.line) mornings.push_back({X(p.x), Y(p.y)});
    const double lineWidth = std::max(1.5, type / 5);
    if (mornings.size() == 1)
        add(ChartCircle{mornings[0], lineWidth, kLevel, kLevel, 0});
    else if (!mornings.empty())
        line(std::move(mornings), kLevel, lineWidth);
    for (const ChartPoint& p : c.tests)
        add(ChartCircle{{X(p.x), Y(p.y)}, type * 0.32, kTest, kPaper, 1});

    // The axes and their labels; dates that would run into each other are
    // thinned out.
    line({{left, top}, {left, bottom}, {right, bottom}}, kAxis, 1);
    for (const ChartTick& t : c.yTicks)
        text(left - type * 0.4, Y(t.at) + small * 0.35, t.label, small, kInk, TextAnchor::End);
    std::size_t every = 1;
    if (c.xTicks.size() > 1) {
        const double apart = X(c.xTicks[1].at) - X(c.xTicks[0].at);
        const double needed = textWidth(u"00.00", small) + type;
        if (apart > 0) every = std::size_t(std::ceil(needed / apart));
    }
    for (std::size_t i = 0; i < c.xTicks.size(); i += every) {
        const double x = X(c.xTicks[i].at);
        line({{x, bottom}, {x, bottom + type * 0.35}}, kAxis, 1);
        text(x, dateBase, c.xTicks[i].label, small, kInk, TextAnchor::Middle);
    }

    // The title, a legend beside it where it fits, and the caption.
    const double titleSize = type * 1.15;
    text(pad, titleBase, c.title, titleSize, kInk, TextAnchor::Start, true);
    enum class Mark { Level, Test, Change, Band };
    struct Key {
        std::u16string_view label;
        Mark mark;
    };
    std::vector<Key> keys = {
        {u"уровень", Mark::Level}, {u"тест", Mark::Test}, {u"подмена воды", Mark::Change}};
    if (c.band) keys.push_back({u"норма", Mark::Band});
    const double markW = type * 1.4, gap = type * 1.2;
    double x = pad + textWidth(c.title, titleSize) + type * 2;
    double end = x;
    for (const Key& k : keys) end += markW + textWidth(k.label, small) + gap;
    if (end - gap <= width - pad) {
        const double mid = titleBase - small * 0.35;
        for (const Key& k : keys) {
            switch (k.mark) {
                case Mark::Level:
                    line({{x, mid}, {x + type, mid}}, kLevel, lineWidth);
                    break;
                case Mark::Test:
                    add(ChartCircle{{x + type / 2, mid}, type * 0.32, kTest, kPaper, 1});
                    break;
                case Mark::Change:
                    line({{x + type / 2, titleBase}, {x + type / 2, titleBase - type * 0.7}},
                         kChange, std::max(1.5, type / 6));
                    break;
                case Mark::Band:
                    add(ChartRect{x, mid - type * 0.4, type, type * 0.8, kBand});
            }
            text(x + markW, titleBase, k.label, small, kInk);
            x += markW + textWidth(k.label, small) + gap;
        }
    }
    for (std::size_t i = 0; i < caption.size(); ++i)
        text(pad, captionBase + double(i) * lineStep, caption[i], small, kInk);
    return out;
}

namespace {

// A length for SVG, to the hundredth, written with a full stop whatever
// the locale: 12.5, 3, 0.25.
std::string svgNumber(double v) {
    // Whole hundredths, written by hand: neither the C library's printf
    // (which follows the locale) nor a floating-point to_chars (which not
    // every standard library has) is needed.
    if (!std::isfinite(v) || std::abs(v) > 1e15) v = 0;
    const long long hundredths = std::llround(v * 100);
    const unsigned long long a = hundredths < 0 ? 0ULL - hundredths : hundredths;
    std::string s = (hundredths < 0 ? "-" : "") + std::to_string(a / 100);
    if (const unsigned long long rest = a % 100; rest != 0) {
        s += '.';
        s += char('0' + rest / 10);
        if (rest % 10 != 0) s += char('0' + rest % 10);
    }
    return s;
}

std::string svgColour(Rgb c) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string s = "#";
    for (const std::uint8_t b : {c.r, c.g, c.b}) {
        s += kHex[b >> 4];
        s += kHex[b & 15];
    }
    return s;
}

// Text as XML character data or an attribute's value: the markup's own
// characters escaped, and the control characters XML cannot hold shown as
// U+FFFD.
std::string svgText(std::u16string_view text) {
    std::string out;
    for (const char c : toUtf8(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    out += "\xEF\xBF\xBD";
                else
                    out += c;
        }
    }
    return out;
}

std::string points(const std::vector<ChartPoint>& ps) {
    std::string s;
    for (const ChartPoint& p : ps) {
        if (!s.empty()) s += ' ';
        s += svgNumber(p.x) + ',' + svgNumber(p.y);
    }
    return s;
}

void svgShape(std::string& out, const ChartShape& shape) {
    if (const auto* r = std::get_if<ChartRect>(&shape)) {
        out += "<rect x=\"" + svgNumber(r->x) + "\" y=\"" + svgNumber(r->y) + "\" width=\"" +
               svgNumber(r->w) + "\" height=\"" + svgNumber(r->h) + "\" fill=\"" +
               svgColour(r->fill) + "\"/>\n";
    } else if (const auto* l = std::get_if<ChartLine>(&shape)) {
        out += "<polyline points=\"" + points(l->points) + "\" fill=\"none\" stroke=\"" +
               svgColour(l->colour) + "\" stroke-width=\"" + svgNumber(l->width) +
               "\" stroke-linejoin=\"round\"";
        if (l->dashed)
            out += " stroke-dasharray=\"" + svgNumber(4 * l->width) + ' ' +
                   svgNumber(2 * l->width) + '"';
        out += "/>\n";
    } else if (const auto* c = std::get_if<ChartCircle>(&shape)) {
        out += "<circle cx=\"" + svgNumber(c->centre.x) + "\" cy=\"" + svgNumber(c->centre.y) +
               "\" r=\"" + svgNumber(c->radius) + "\" fill=\"" + svgColour(c->fill) + '"';
        if (c->edgeWidth > 0)
            out += " stroke=\"" + svgColour(c->edge) + "\" stroke-width=\"" +
                   svgNumber(c->edgeWidth) + '"';
        out += "/>\n";
    } else if (const auto* t = std::get_if<ChartText>(&shape)) {
        constexpr const char* kAnchors[] = {"start", "middle", "end"};
        out += "<text x=\"" + svgNumber(t->at.x) + "\" y=\"" + svgNumber(t->at.y) +
               "\" font-size=\"" + svgNumber(t->size) + "\" fill=\"" + svgColour(t->ink) +
               "\" text-anchor=\"" + kAnchors[static_cast<int>(t->anchor)] + '"';
        if (t->bold) out += " font-weight=\"bold\"";
        out += '>' + svgText(t->text) + "</text>\n";
    }
}

}  // namespace

std::string chartSvg(const std::vector<ChartLayout>& charts, std::u16string_view heading) {
    constexpr double kHeadingType = 16, kHeadingHeight = 32;
    double width = 0, height = heading.empty() ? 0 : kHeadingHeight;
    for (const ChartLayout& c : charts) {
        width = std::max(width, c.width);
        height += c.height;
    }
    const std::string w = svgNumber(width), h = svgNumber(height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w +
           "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h +
           "\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\">\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"" +
           svgColour(kPaper) + "\"/>\n";
    double y = 0;
    if (!heading.empty()) {
        out += "<title>" + svgText(heading) + "</title>\n";
        out += "<text x=\"" + svgNumber(kHeadingType / 2) + "\" y=\"" +
               svgNumber(kHeadingHeight * 0.7) + "\" font-size=\"" + svgNumber(kHeadingType) +
               "\" font-weight=\"bold\" fill=\"" + svgColour(kInk) + "\">" + svgText(heading) +
               "</text>\n";
        y = kHeadingHeight;
    }
    for (const ChartLayout& c : charts) {
        out += "<g transform=\"translate(0," + svgNumber(y) + ")\">\n";
        for (const ChartShape& s : c.shapes) svgShape(out, s);
        out += "</g>\n";
        y += c.height;
    }
    out += "</svg>\n";
    return out;
}

}  // namespace zel
