#pragma once

#include <string>

namespace platform {
class ProfileFile;
}

// The host's side of the shared settings file: the completion flag it resets before it starts
// Zeravu (Zeravu only ever sets it), and what it reads after Zeravu ended.
namespace addressbook {

inline constexpr const char* kHostSection = "ZERAVU";

void ClearDesignFlag(platform::ProfileFile& ini);

// The keys "라벨 디자인" leaves, as text (UTF-8).
struct ZeravuKeys {
  std::string OpenDir;    // DBOPENDIR: the data folder Zeravu keeps
  std::string OpenName;   // DBOPENNAME: the file name of the database last opened or made
  bool DesignOk = false;  // DESIGNOK is "1": the user finished with "라벨 디자인"
};
ZeravuKeys ReadZeravuKeys(const platform::ProfileFile& ini);

// DBOPENDIR, DBOPENNAME and DESIGNOK of section ZERAVU, one "KEY=value" line each; a key that
// is not there reads "KEY is not set".
std::string ZeravuKeysText(const platform::ProfileFile& ini);

}  // namespace addressbook
