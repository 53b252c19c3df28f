#pragma once
// The catalogue page's one style sheet and one script, inline in it; the
// page's policy allows these two and nothing else.

#include <string>

std::string PageStyle();
// Sorts, filters and searches the table, from the URL's fragment and the
// search box.
std::string PageScript();
