#pragma once
// A movie's run time, a free text of the catalogue, read as minutes where
// it has one of the forms people write: "90", "90 min", "1:30", "1h 30m".

#include <array>
#include <optional>
#include <string>
#include <string_view>

// One form the reader takes, by shape: # a number of minutes, H hours, M
// minutes below 60 (two digits after ':'), u "m", "min" or "mins", h the
// letter h. Blanks may stand between any two parts; letters in any case.
struct RunTimeForm {
  std::string_view shape;
  std::string_view examples;
};

inline constexpr std::array<RunTimeForm, 5> RunTimeForms = {{
    {"#", "90"},
    {"#u", "90 min, 90m, 90 mins"},
    {"H:M", "1:30"},
    {"HhM", "1h30"},
    {"HhMu", "1h 30m, 1 h 30 min"},
}};

// The minutes the text stands for; nullopt for an empty text and for any
// text of no form above.
std::optional<int> ReadMinutes(std::string_view runTime);

// 254 as "4:14".
std::string HoursAndMinutes(long minutes);
