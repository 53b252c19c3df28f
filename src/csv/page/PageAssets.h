#pragma once
// The catalogue page's one style sheet and one script, inline in it; the
// page's policy allows these two and nothing else.

#include <string>

std::string PageStyle();
// Sorts and filters the table, from the URL's fragment and the controls.
std::string PageScript();
