#include "addressbook/host_settings.h"

#include "platform/profile_file.h"

namespace addressbook {

void ClearDesignFlag(platform::ProfileFile& ini) {
  ini.WriteString(kHostSection, "DESIGNOK", "0");
}

ZeravuKeys ReadZeravuKeys(const platform::ProfileFile& ini) {
  const platform::ProfileSnapshot keys = ini.Read();
  return {.OpenDir = keys.ReadString(kHostSection, "DBOPENDIR", ""),
          .OpenName = keys.ReadString(kHostSection, "DBOPENNAME", ""),
          .DesignOk = keys.ReadString(kHostSection, "DESIGNOK", "") == "1"};
}

std::string ZeravuKeysText(const platform::ProfileFile& ini) {
  // No stored value holds a line break, so this default tells a missing key from an empty one.
  const std::string absent = "\n";
  const platform::ProfileSnapshot snapshot = ini.Read();
  std::string keys;
  for (const char* key : {"DBOPENDIR", "DBOPENNAME", "DESIGNOK"}) {
    const std::string value = snapshot.ReadString(kHostSection, key, absent);
    keys += value == absent ? std::string(key) + " is not set\n" : key + ("=" + value) + '\n';
  }
  return keys;
}

}  // namespace addressbook
