// The layer check passes includes that point down or across a layer and
// names every one that points up, at a folder without a layer, or at the
// terminal backend from anywhere but the entry point.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace {

void Put(const TempFolder& folder, const std::string& file, const std::string& text) {
  const std::filesystem::path path = folder.path() / file;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// The exit status; what the check reports is left in folder/report.
int Check(const TempFolder& folder) {
  const std::string command = std::string(CASSADEX_CHECK_LAYERS) + " " + folder.path().string() +
                              " 2>" + (folder.path() / "report").string();
  return std::system(command.c_str());
}

void PutSoundTree(const TempFolder& folder) {
  Put(folder, "src/base/Text.h", "#include <string>\n");
  Put(folder, "src/screen/Toolkit.h", "#include \"base/Text.h\"\n#include \"printer/Out.h\"\n");
  Put(folder, "src/printer/Out.h", "#include \"base/Text.h\"\n");
  Put(folder, "src/ui/Program.h", "#include \"screen/Toolkit.h\"\n#include \"catalogue/Rec.h\"\n");
  Put(folder, "src/catalogue/Rec.h", "#include \"base/Text.h\"\n");
  Put(folder, "src/edit/Enter.cpp", "#include \"edit/Enter.h\"\n#include \"lookup/Find.h\"\n");
  Put(folder, "src/lookup/Find.cpp", "#include \"edit/Enter.h\"\n#include \"ui/Program.h\"\n");
  Put(folder, "src/app/main.cpp", "#include \"lookup/Find.h\"\n#include \"terminal/Backend.h\"\n");
  Put(folder, "src/terminal/Backend.h",
      "#include \"screen/Toolkit.h\"\n#include \"terminal/Keys.h\"\n");
  Put(folder, "src/csv/Like.cpp", "#include \"catalogue/Rec.h\"\n#include \"screen/Cp437.h\"\n");
  Put(folder, "src/csv/sheets/Ods.cpp", "#include \"csv/Like.h\"\n");
  Put(folder, "src/csv/commands/Export.cpp",
      "#include \"csv/sheets/Ods.h\"\n#include \"csv/commands/Tool.h\"\n");
  Put(folder, "src/csv/main.cpp", "#include \"csv/commands/Tool.h\"\n");
  Put(folder, "tools/make_help.cpp", "#include \"catalogue/Rec.h\"\n#include \"Local.h\"\n");
}

struct Fault {
  const char* name;
  const char* file;
  const char* text;
  const char* report;  // the line the check must print
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class CheckLayers : public testing::TestWithParam<Fault> {};

TEST(CheckLayersTree, PassesIncludesThatPointDownOrAcross) {
  TempFolder folder;
  PutSoundTree(folder);
  EXPECT_EQ(Check(folder), 0) << folder.Read("report");
  EXPECT_EQ(folder.Read("report"), "");
}

TEST_P(CheckLayers, NamesTheFault) {
  TempFolder folder;
  PutSoundTree(folder);
  Put(folder, GetParam().file, GetParam().text);
  EXPECT_NE(Check(folder), 0);
  EXPECT_EQ(folder.Read("report"), std::string(GetParam().report) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    UpOrUnknown, CheckLayers,
    testing::Values(
        Fault{"ScreenIncludesCatalogue", "src/screen/Grid.h",
              "#pragma once\n#include \"catalogue/Rec.h\"\n",
              "src/screen/Grid.h:2: includes catalogue/, a layer above its own"},
        Fault{"CatalogueIncludesUi", "src/catalogue/Save.cpp", "  #  include \"ui/Program.h\"\n",
              "src/catalogue/Save.cpp:1: includes ui/, a layer above its own"},
        Fault{"UiIncludesAFlow", "src/ui/Menu.h", "#include \"edit/Enter.h\"\n",
              "src/ui/Menu.h:1: includes edit/, a layer above its own"},
        Fault{"FlowIncludesApp", "src/lookup/List.h", "#include \"app/Title.h\"\n",
              "src/lookup/List.h:1: includes app/, a layer above its own"},
        Fault{"CompanionIncludesAFlow", "src/csv/Like.cpp", "#include \"lookup/Find.h\"\n",
              "src/csv/Like.cpp:1: includes lookup/, a layer above its own"},
        Fault{"CompanionSheetsIncludeItsCommands", "src/csv/sheets/Ods.h",
              "#include \"csv/commands/Tool.h\"\n",
              "src/csv/sheets/Ods.h:1: includes csv/commands/, a layer above its own"},
        Fault{"ProgramIncludesTheCompanion", "src/app/Run.cpp", "#include \"csv/Like.h\"\n",
              "src/app/Run.cpp:1: includes csv/, which only csv/ may"},
        Fault{"CatalogueIncludesTheTerminal", "src/catalogue/Lock.cpp",
              "#include \"terminal/Backend.h\"\n",
              "src/catalogue/Lock.cpp:1: includes terminal/, which only terminal/ and "
              "app/ may"},
        Fault{"TerminalIncludesTheCatalogue", "src/terminal/Keys.h",
              "#include \"catalogue/Rec.h\"\n",
              "src/terminal/Keys.h:1: includes catalogue/, a layer above its own"},
        Fault{"IncludeOfAnUnknownFolder", "src/app/Run.cpp", "#include \"widgets/Box.h\"\n",
              "src/app/Run.cpp:1: widgets/ has no layer"},
        Fault{"FolderWithoutALayer", "src/widgets/Box.h", "#include <string>\n",
              "src/widgets/Box.h: src/widgets/ has no layer"}),
    [](const testing::TestParamInfo<Fault>& tested) { return std::string(tested.param.name); });

}  // namespace
