#pragma once
// The exchange sort the name order is defined by, as the reference the
// tests and the benchmark measure the real sort against: each pass carries
// the smallest remaining name to the front, until a pass exchanges nothing.

#include <algorithm>
#include <string_view>
#include <vector>

#include "catalogue/MovieRec.h"

inline bool ExchangeBefore(const MovieRec& a, const MovieRec& b) {
  const std::string_view x = a.Name.view(), y = b.Name.view();
  for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
    const auto cx = static_cast<unsigned char>(x[i]), cy = static_cast<unsigned char>(y[i]);
    if (cx != cy) return cx < cy;
  }
  return x.size() < y.size();
}

inline void ExchangeSort(std::vector<MovieRec>& movies, int n) {
  bool exchanged = true;
  for (int pass = 1; exchanged; ++pass) {
    exchanged = false;
    for (int j = n; j >= pass + 1; --j)
      if (ExchangeBefore(movies[j], movies[j - 1])) {
        const MovieRec spare = movies[j];
        movies[j] = movies[j - 1];
        movies[j - 1] = spare;
        exchanged = true;
      }
  }
}
