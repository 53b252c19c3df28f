#pragma once
// One movie: nine length-prefixed texts, 151 bytes with no gaps. This is
// also the record of vcr.dat, so the layout is fixed byte for byte.

#include <cstddef>

#include "catalogue/Text.h"

struct MovieRec {
  Text<40> Name;
  Text<8> Type;
  Text<4> Tape;
  Text<18> Comment;
  Text<18> Star1;
  Text<18> Star2;
  Text<18> Star3;
  Text<6> Rating;
  Text<12> RunTime;
};

inline constexpr std::size_t MovieRecSize = 151;
static_assert(sizeof(MovieRec) == MovieRecSize);
static_assert(alignof(MovieRec) == 1);
static_assert(offsetof(MovieRec, Name) == 0);
static_assert(offsetof(MovieRec, Type) == 41);
static_assert(offsetof(MovieRec, Tape) == 50);
static_assert(offsetof(MovieRec, Comment) == 55);
static_assert(offsetof(MovieRec, Star1) == 74);
static_assert(offsetof(MovieRec, Star2) == 93);
static_assert(offsetof(MovieRec, Star3) == 112);
static_assert(offsetof(MovieRec, Rating) == 131);
static_assert(offsetof(MovieRec, RunTime) == 138);
