#pragma once
// The page prompts and the yes/no key that every flow ends its pages and
// asks its questions with. Results go to LastKey, PrintRequested, Aborted
// and Answer.

#include "ui/Program.h"

void PressAnyKey(Program& p);
void AskPrint(Program& p);
void AskQuitPage(Program& p);
void AskYesNo(Program& p);
