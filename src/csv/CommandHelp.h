#pragma once
// The help of cassadex-csv, made from the table of commands: the tool's
// (each command in a line or two, the options every command takes, the
// exit statuses) and one command's (its usage, what it does, its options).

#include <span>
#include <string>

#include "csv/Command.h"

std::string ToolHelp(std::span<const Command> commands);
std::string CommandHelp(const Command& command);
