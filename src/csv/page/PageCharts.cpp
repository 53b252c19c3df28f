/*
 * Builds one chart as a string of HTML: a figure with its caption, then an SVG in which each bar
 * has a row of fixed height, its label to the left and its value to the right. A first pass finds
 * the largest value and a second draws the bars scaled to it.
 */
#include "csv/page/PageCharts.h"

#include <algorithm>

#include "csv/XmlText.h"

namespace {

constexpr int LabelWidth = 170, BarWidth = 300, RowHeight = 18, BarHeight = 13;
// The 60 on the right leave room for the value written after the longest bar.
constexpr int ChartWidth = LabelWidth + BarWidth + 60;

}  // namespace

std::string BarChart(const std::string& id, const std::string& caption,
                     const std::vector<Bar>& bars) {
  std::string svg =
      "<figure id=\"" + id + "\"><figcaption>" + XmlEscaped(caption) + "</figcaption>";
  if (bars.empty()) return svg + "<p>none</p></figure>\n";
  // Starting from 1 keeps the division below from dividing by zero when every value is 0.
  long most = 1;
  for (const Bar& b : bars) most = std::max(most, b.value);
  const int height = static_cast<int>(bars.size()) * RowHeight;
  svg += R"(<svg role="img" aria-label=")" + XmlEscaped(caption) + "\" width=\"" +
         std::to_string(ChartWidth) + "\" height=\"" + std::to_string(height) +
         "\" viewBox=\"0 0 " + std::to_string(ChartWidth) + " " + std::to_string(height) + "\">";
  int y = 0;
  for (const Bar& b : bars) {
    // With a largest value of 200, a value of 50 gives 50 * 300 / 200 = 75, and a 0 still shows as
    // a bar 1 wide. Multiplying first matters, as 50 / 200 alone would round to 0.
    const long width = std::max(1L, b.value * BarWidth / most);
    const std::string label = XmlEscaped(b.label), value = std::to_string(b.value);
    svg += "<g><title>" + label + ": " + value + "</title><text x=\"" +
           std::to_string(LabelWidth - 6) + "\" y=\"" + std::to_string(y + BarHeight - 2) +
           R"(" text-anchor="end">)" + label + R"(</text><rect class="bar" x=")" +
           std::to_string(LabelWidth) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(BarHeight) + "\"/><text x=\"" +
           std::to_string(LabelWidth + width + 4) + "\" y=\"" + std::to_string(y + BarHeight - 2) +
           "\">" + value + "</text></g>";
    y += RowHeight;
  }
  return svg + "</svg></figure>\n";
}
