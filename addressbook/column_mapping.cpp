/*
 * Decides which table column each source column fills, and turns source rows into AddressRecords.
 * The constructor gives each header a default target: an exact importable column name first, else
 * an alias found by its normalized key, with each target going only to the first header that names
 * it. SetTarget changes one target and keeps every target unique. Apply checks each mapped value
 * against its column, normalizing ticks and refusing values longer than the column's size, with
 * errors naming the row.
 */
#include "addressbook/column_mapping.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

#include "addressbook/address_columns.h"
#include "addressbook/utf8_text.h"
#include "dbengine/value_text.h"
#include "platform/ascii_case.h"
#include "platform/utf8.h"

namespace addressbook {
namespace {

// A header as the alias table spells it: ASCII lower case, without blanks, '_', '-' and '.'.
std::string HeaderKey(std::string_view header) {
  std::string key;
  const std::string lower = platform::LowerCase(header);
  // The loop walks code points, so a multi-byte character is kept or dropped whole; "Zip-Code"
  // becomes "zipcode".
  for (std::size_t pos = 0; pos < lower.size();) {
    const std::size_t start = pos;
    const char32_t c = platform::NextCodePoint(lower, pos);
    if (IsBlank(c) || c == '_' || c == '-' || c == '.') continue;
    key.append(lower, start, pos - start);
  }
  return key;
}

// Headers other programs and people write, by the table column they mean.
const std::map<std::string, std::string_view>& Aliases() {
  // The alias table is built once, on the first call, as a function-local static.
  static const std::map<std::string, std::string_view> kAliases = [] {
    const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> table = {
        {"이름", {"성명", "성함", "고객명", "회원명", "name", "fullname", "displayname"}},
        {"존칭", {"호칭", "경칭"}},
        {"우편번호", {"우편", "postcode", "postalcode", "zip", "zipcode"}},
        {"주소",
         {"집주소", "자택주소", "도로명주소", "주소1", "address", "address1", "homeaddress",
          "streetaddress"}},
        {"상세주소", {"나머지주소", "주소2", "address2", "addressline2", "detailaddress"}},
        {"전화",
         {"전화번호", "집전화", "자택전화", "phone", "phonenumber", "telephone", "tel",
          "homephone"}},
        {"팩스", {"팩스번호", "fax", "faxnumber", "homefax"}},
        {"휴대폰",
         {"핸드폰", "휴대전화", "휴대폰번호", "핸드폰번호", "휴대전화번호", "모바일", "mobile",
          "mobilephone", "cell", "cellphone", "cellular"}},
        {"회사",
         {"회사명", "직장", "직장명", "소속", "company", "companyname", "organization",
          "organisation"}},
        {"부서", {"부서명", "department", "dept"}},
        {"직책", {"직위", "직급", "jobtitle", "position"}},
        {"회사전화",
         {"회사전화번호", "직장전화", "사무실전화", "businessphone", "workphone", "officephone"}},
        {"회사팩스", {"직장팩스", "businessfax", "workfax"}},
        {"회사우편번호", {"직장우편번호", "businesspostalcode", "businesszip", "workpostcode"}},
        {"회사주소", {"직장주소", "businessaddress", "workaddress", "officeaddress"}},
        {"C상세주소", {"회사상세주소", "직장상세주소"}},
    };
    std::map<std::string, std::string_view> aliases;
    for (const auto& [column, headers] : table) {
      // emplace keeps the first entry for a key, so an alias spelled twice goes to the earlier
      // column.
      for (std::string_view header : headers) aliases.emplace(HeaderKey(header), column);
    }
    return aliases;
  }();
  return kAliases;
}

std::string_view DefaultTarget(std::string_view header) {
  const std::string_view name = TrimBlanks(header);
  // Exact column names win over aliases.
  if (const ColumnInfo* column = FindImportableColumn(name)) return column->Name;
  const auto alias = Aliases().find(HeaderKey(name));
  // An empty view means the header has no target.
  return alias == Aliases().end() ? std::string_view() : alias->second;
}

// "True", "False" or empty for a tick a file may hold; nothing for any other text.
std::optional<std::string> TickText(std::string_view value) {
  // " TRUE " gives "True", "0" gives "False", and "yes" gives nothing.
  const std::string lower = platform::LowerCase(TrimBlanks(value));
  if (lower.empty()) return std::string();
  if (lower == "true" || lower == "1") return std::string("True");
  if (lower == "false" || lower == "0") return std::string("False");
  return std::nullopt;
}

}  // namespace

ColumnMapping::ColumnMapping(std::vector<std::string> sourceColumns)
    : FSourceColumns(std::move(sourceColumns)), FTargets(FSourceColumns.size()) {
  for (std::size_t i = 0; i < FSourceColumns.size(); ++i) {
    const std::string_view target = DefaultTarget(FSourceColumns[i]);
    // A later header for a target already taken stays unmapped. For headers "이름" and "name", the
    // second stays empty, and CommandLineMapping reports it as unknown.
    if (!target.empty() && std::find(FTargets.begin(), FTargets.end(), target) == FTargets.end())
      FTargets[i] = std::string(target);
  }
}

void ColumnMapping::SetTarget(std::size_t index, std::string_view target) {
  if (index >= FTargets.size())
    throw std::out_of_range("no source column " + std::to_string(index));
  // An empty target clears the mapping without any check.
  if (!target.empty()) {
    if (!FindImportableColumn(target))
      throw EImportError("the address list has no column " + std::string(target) +
                         " that an import can fill");
    // Refusing a duplicate keeps each target filled by at most one source column.
    for (std::size_t other = 0; other < FTargets.size(); ++other) {
      if (other != index && FTargets[other] == target)
        throw EImportError(std::string(target) + " already takes " + FSourceColumns[other]);
    }
  }
  FTargets[index] = std::string(target);
}

AddressRecord ColumnMapping::Apply(const SourceRow& row, std::string_view rowNoun) const {
  const std::string where = std::string(rowNoun) + " " + std::to_string(row.Number) + ": ";
  AddressRecord record;
  for (std::size_t i = 0; i < FTargets.size(); ++i) {
    // A row shorter than the header leaves its missing trailing columns unset.
    if (FTargets[i].empty() || i >= row.Values.size()) continue;
    const std::string& value = row.Values[i];
    // The dereference holds because targets are set only from DefaultTarget or from names
    // SetTarget checked with FindImportableColumn.
    const ColumnInfo& column = *FindImportableColumn(FTargets[i]);
    if (column.Kind == ColumnKind::YesNo) {
      std::optional<std::string> tick = TickText(value);
      if (!tick)
        throw EImportError(
            where + FTargets[i] + ": \"" + value + "\" is not True, False, 1, 0 or empty",
            row.Number);
      record.SetValue(column.Name, std::move(*tick));
      continue;
    }
    // The limit counts characters, while the source's read limit counts bytes.
    if (dbengine::CharacterCount(value) > static_cast<std::size_t>(column.Size))
      throw EImportError(where + FTargets[i] + ": the value is longer than the field's size of " +
                             std::to_string(column.Size) + " characters",
                         row.Number);
    record.SetValue(column.Name, value);
  }
  return record;
}

}  // namespace addressbook
