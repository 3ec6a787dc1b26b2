// SPDX-License-Identifier: GPL-3.0-or-later
// A small owner for the graph control, shared by the picture program and the
// demonstration: one point per day as the graph view places them, the day
// before the first shown as the lead-in, and the view's scales and ranges for
// temperatures (hundredths of a degree Fahrenheit) or bleeding (0 to 3).
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/graph_ctrl.h"

namespace samples {

constexpr int MARGIN = 34;  // the graph view's margin
constexpr int DAY_WIDTH = 13;

inline void SetText(WCHAR* out, const std::string& text) {
  size_t n = std::min(text.size(), size_t(GRAPH_LABEL_CHARS - 1));
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<WCHAR>(text[i]);
  out[n] = 0;
}

// An owner like the graph view's: one point per day, the day before the
// first shown as the lead-in, and the view's scales and ranges.
class GraphOwner : public GraphListener {
 public:
  GraphOwner(std::vector<std::int32_t> values, bool bleeding) : values_(std::move(values)), bleeding_(bleeding) {}

  int GetScales(GraphControl*, GraphScaleQuery* query) override {
    static const GraphScale temperature[] = {
        {100, 10, 10, 50, 1}, {200, 10, 50, 100, 1}, {300, 10, 50, 100, 1}, {400, 50, 0, 100, 1}};
    static const GraphScale bleeding[] = {{4, 1, 0, 1, 0}};
    query->scales = bleeding_ ? bleeding : temperature;
    query->count = bleeding_ ? 1 : 4;
    return 0;
  }
  int GetLabel(GraphControl*, GraphLabelQuery* query) override {
    static const char* const names[] = {"None", "Slight", "Norm", "Heavy"};
    if (bleeding_) {
      if (query->value >= 0 && query->value <= 3) SetText(query->text, names[query->value]);
    } else {
      char text[16];
      std::snprintf(text, sizeof text, "%.1f", query->value * 0.01);
      SetText(query->text, text);
    }
    return 0;
  }
  int GetData(GraphControl*, GraphDataQuery* query) override {
    auto* points = static_cast<GraphPoint*>(std::malloc(values_.size() * sizeof(GraphPoint)));
    if (!points) return 0;
    for (size_t i = 0; i < values_.size(); ++i) {
      points[i] = GraphPoint{MARGIN - DAY_WIDTH / 2 + int(i) * DAY_WIDTH, values_[i]};
    }
    query->points = points;
    query->count = static_cast<std::int32_t>(values_.size());
    return 0;
  }
  int OnPointChanging(GraphControl*, GraphPointChange* change) override {
    if (bleeding_) return change->value >= 0 && change->value <= 3 ? 0 : 1;
    return change->value >= 9500 && change->value <= 10000 ? 0 : 1;
  }
  int OnPointChanged(GraphControl*, GraphPointChange* change) override {
    values_[size_t(change->index)] = change->value;
    return 0;
  }
  void GetRange(GraphControl*, std::int32_t& lowest, std::int32_t& highest) override {
    lowest = bleeding_ ? 0 : 9700;
    highest = bleeding_ ? 3 : 9800;
  }

 private:
  std::vector<std::int32_t> values_;
  bool bleeding_;
};

}  // namespace samples
