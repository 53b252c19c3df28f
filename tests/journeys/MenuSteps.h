#pragma once
// Steps of a journey that several tests take, each waiting for the screen
// it leads to.

#include <string>

#include "journeys/TmuxSession.h"

// At the search window: types the piece of a name; waits for the pick list.
void FindMovies(TmuxSession& session, const std::string& piece);
// At "Which one ? ": the slot.
void ChooseSlot(TmuxSession& session, int slot);
// Both.
void PickMovie(TmuxSession& session, const std::string& piece, int slot);
// At the main menu: U, the movie, D, and text typed into its comment field,
// not yet entered.
void TypeIntoComment(TmuxSession& session, const std::string& piece, int slot,
                     const std::string& text);
// At the search window: an empty search, then waits for `next`.
void LeaveSearch(TmuxSession& session, const char* next);
// At the main menu: P and Y; waits for the screen cleared for printing.
void StartPrintingAll(TmuxSession& session);
// At the main menu: P, Y, and this answer to the form feed; back at the menu.
void PrintAll(TmuxSession& session, const char* formFeed);
// At the name question of the entry flow: an empty name; back at the main menu.
void LeaveEntering(TmuxSession& session);
// At the main menu: X and Y; the program ends with 0, the terminal handed back.
void ExitSaving(TmuxSession& session);
