#pragma once
// The catalogue a command reads: a pair of files in a folder, or a kept
// copy of the pair in the command's folder, named @N (@1 the newest).

#include <optional>
#include <string>

#include "catalogue/Catalogue.h"

// The folder of the catalogue an operand names: @N a kept copy of the pair
// in folder, anything else a folder. nullopt, with why, for an @N that
// names no kept copy.
std::optional<std::string> CatalogueFolder(const std::string& folder, const std::string& operand,
                                           std::string& why);
