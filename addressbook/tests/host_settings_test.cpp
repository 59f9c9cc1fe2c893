/*
 * Tests reading and writing the ZERAVU section of a CP949 profile file. ClearDesignFlag sets
 * DESIGNOK to 0 and leaves every other line as it was. ZeravuKeysText reports each of three keys
 * as unset or with its value, and ReadZeravuKeys reads the keys whatever the case of their names
 * and takes DESIGNOK as finished only when it is exactly "1".
 */
#include "addressbook/host_settings.h"

#include <gtest/gtest.h>

#include "platform/cp949.h"
#include "platform/profile_file.h"
#include "platform/testing/scratch_dir.h"

namespace addressbook {
namespace {

using platform::testing::ScratchDir;

TEST(HostSettings, ClearingTheFlagKeepsEveryOtherLine) {
  ScratchDir scratch;
  const std::string before = platform::ToCp949(
      "; host settings\n[HOST]\nPRINTER=라벨\n[ZERAVU]\nDBOPENNAME=주소록.mdb\nDESIGNOK=1\n");
  platform::ProfileFile ini(scratch.Write("zeder.INI", before));
  ClearDesignFlag(ini);
  // The whole file is read back and decoded, so the comment line, the other section and the Hangul
  // values must survive unchanged.
  EXPECT_EQ(platform::FromCp949(scratch.Read("zeder.INI")),
            "; host settings\n[HOST]\nPRINTER=라벨\n[ZERAVU]\nDBOPENNAME=주소록.mdb\nDESIGNOK=0\n");
}

TEST(HostSettings, KeysTellAMissingKeyFromAnEmptyOne) {
  ScratchDir scratch;
  platform::ProfileFile ini(scratch.Path("zeder.INI"));
  // The file does not exist yet, so all three keys are reported unset.
  EXPECT_EQ(ZeravuKeysText(ini),
            "DBOPENDIR is not set\nDBOPENNAME is not set\nDESIGNOK is not set\n");
  ini.WriteString("ZERAVU", "DBOPENDIR", "");
  ini.WriteString("ZERAVU", "DBOPENNAME", "주소록.mdb");
  ClearDesignFlag(ini);
  EXPECT_EQ(ZeravuKeysText(ini), "DBOPENDIR=\nDBOPENNAME=주소록.mdb\nDESIGNOK=0\n");
}

TEST(HostSettings, OnlyAOneMeansTheUserFinishedWithLabelDesign) {
  ScratchDir scratch;
  // Section and key names written in lower case are still found.
  const std::string file = scratch.Write(
      "zeder.INI",
      platform::ToCp949("[zeravu]\ndbopendir=/home/김/주소\nDBOPENNAME=우리 집.mdb\n"));
  platform::ProfileFile ini(file);
  EXPECT_FALSE(ReadZeravuKeys(ini).DesignOk);  // never written
  for (const auto& [value, finished] :
       {std::pair{"0", false}, {"", false}, {"yes", false}, {"01", false}, {"1", true}}) {
    ini.WriteString("ZERAVU", "DESIGNOK", value);
    const ZeravuKeys keys = ReadZeravuKeys(ini);
    EXPECT_EQ(keys.DesignOk, finished) << "DESIGNOK=" << value;
    EXPECT_EQ(keys.OpenDir, "/home/김/주소");
    EXPECT_EQ(keys.OpenName, "우리 집.mdb");
  }
}

}  // namespace
}  // namespace addressbook
