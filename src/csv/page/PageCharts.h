#pragma once
// Small horizontal bar charts as inline SVG, for the catalogue page.

#include <string>
#include <vector>

struct Bar {
  std::string label;  // UTF-8, not yet escaped
  long value;
};

// A figure with its caption and one <rect class="bar"> a bar, the longest
// bar the largest value; "none" in words when there are no bars.
std::string BarChart(const std::string& id, const std::string& caption,
                     const std::vector<Bar>& bars);
