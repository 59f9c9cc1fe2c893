/*
 * Finds sets of probable duplicate address records. DuplicateKeysOf turns a record into up to two
 * text keys. DuplicateFinder gives each added record an index and joins records that share any key
 * through a union-find over those indexes, with FFirstWithKey mapping each key to the first record
 * that had it. Sets groups the indexes by root. DuplicateSetsIn feeds every record's key columns
 * to a finder in GID, ID order, then reads the shown columns of the records in sets only, and
 * arranges them in set order.
 */
#include "addressbook/duplicates.h"

#include <algorithm>
#include <cstdint>

#include "addressbook/address_evening.h"
#include "addressbook/query_helpers.h"
#include "addressbook/record_list.h"
#include "dbengine/query.h"

namespace addressbook {
namespace {

// Between the parts of a key: a control character no evened text holds.
constexpr char kSeparator = '\x1F';

}  // namespace

DuplicateKeys DuplicateKeysOf(const DuplicateFields& fields) {
  DuplicateKeys keys;
  const std::string name = EvenedName(fields.Name);
  // Without a name there is no key, so such a record matches nothing.
  if (name.empty()) return keys;
  const std::string address = EvenedAddress(fields.Address);
  // The prefixes "A" and "P" keep the two kinds of key apart in the one map FFirstWithKey. The
  // separator keeps a name "ab" with "c" apart from "a" with "bc".
  if (!address.empty()) {
    // 주소 alone decides whether this key exists; its text is 주소 and 상세주소 joined by a blank.
    keys.ByAddress = "A" + name + kSeparator +
                     EvenedAddress(std::string(fields.Address) + " " + std::string(fields.Detail));
  }
  const std::string postcode = EvenedPostcode(fields.Postcode);
  const std::string detail = EvenedAddress(fields.Detail);
  if (!postcode.empty() && !detail.empty())
    keys.ByPostcode = "P" + name + kSeparator + postcode + kSeparator + detail;
  return keys;
}

bool ProbableDuplicates(const DuplicateFields& a, const DuplicateFields& b) {
  const DuplicateKeys ka = DuplicateKeysOf(a), kb = DuplicateKeysOf(b);
  // An empty key matches nothing, even when both records have an empty key.
  return (!ka.ByAddress.empty() && ka.ByAddress == kb.ByAddress) ||
         (!ka.ByPostcode.empty() && ka.ByPostcode == kb.ByPostcode);
}

DuplicateFinder::DuplicateFinder(std::size_t expectedRecords) {
  FIds.reserve(expectedRecords);
  FParent.reserve(expectedRecords);
  FFirstWithKey.reserve(2 * expectedRecords);  // up to two keys a record
}

void DuplicateFinder::Add(std::int64_t id, const DuplicateFields& fields) {
  const auto index = static_cast<std::uint32_t>(FIds.size());
  FIds.push_back(id);
  // Each record starts as a set of its own.
  FParent.push_back(index);
  const DuplicateKeys keys = DuplicateKeysOf(fields);
  if (!keys.ByAddress.empty()) Link(keys.ByAddress, index);
  if (!keys.ByPostcode.empty()) Link(keys.ByPostcode, index);
}

std::uint32_t DuplicateFinder::Root(std::uint32_t index) {
  while (FParent[index] != index) {
    // For example, with the chain 3→2→1→0, starting at 3 sets parent[3]=1 and moves to 1, then
    // sets parent[1]=0 and moves to 0, the root.
    FParent[index] = FParent[FParent[index]];  // halve the path on the way
    index = FParent[index];
  }
  return index;
}

void DuplicateFinder::Link(const std::string& key, std::uint32_t index) {
  // emplace inserts only a new key, and then this record is the key's first and there is nothing
  // to join.
  const auto [found, inserted] = FFirstWithKey.emplace(key, index);
  if (inserted) return;
  const std::uint32_t a = Root(found->second), b = Root(index);
  // The earlier record stays the root, so a set's root is its first record.
  if (a != b) FParent[std::max(a, b)] = std::min(a, b);
}

std::vector<std::vector<std::int64_t>> DuplicateFinder::Sets() {
  const auto count = static_cast<std::uint32_t>(FIds.size());
  std::vector<std::uint32_t> members(count, 0);
  // Members are counted per root first, so lone records are skipped and each set's vector is
  // reserved once.
  for (std::uint32_t i = 0; i < count; ++i) ++members[Root(i)];
  // A set's root is its first record, so sets come out in the order of their first records.
  constexpr std::uint32_t kNoSet = UINT32_MAX;
  std::vector<std::uint32_t> setOfRoot(count, kNoSet);
  std::vector<std::vector<std::int64_t>> sets;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t root = Root(i);
    if (members[root] < 2) continue;
    // Record i is met in index order and a root is its set's smallest index, so the root opens its
    // set.
    if (setOfRoot[root] == kNoSet) {
      setOfRoot[root] = static_cast<std::uint32_t>(sets.size());
      sets.emplace_back().reserve(members[root]);
    }
    sets[setOfRoot[root]].push_back(FIds[i]);
  }
  return sets;
}

}  // namespace addressbook

namespace addressbook {
namespace {

// Records read between two progress reports.
constexpr std::uint64_t kRecordsPerReport = 10000;

}  // namespace

std::vector<std::vector<DuplicateRecord>> DuplicateSetsIn(
    dbengine::TADOConnection& connection, const platform::ProgressCallback& progress) {
  // The total sizes the finder and serves as the progress denominator.
  const auto total = static_cast<std::uint64_t>(TotalRecords(connection));
  platform::ReportProgress(progress, 0, total);
  DuplicateFinder finder(total);
  {
    dbengine::TADOQuery keys;
    keys.Connection = &connection;
    keys.CursorType = dbengine::ctOpenForwardOnly;
    // ORDER BY GID, ID gives the order in which sets and their members come out.
    keys.SQL.Add("SELECT ID, 이름, 우편번호, 주소, 상세주소 FROM addr_rec ORDER BY GID, ID");
    keys.Open();
    std::uint64_t read = 0;
    for (; !keys.Eof(); keys.Next()) {
      const std::string name = keys.Fields(1).AsString();
      const std::string postcode = keys.Fields(2).AsString();
      const std::string address = keys.Fields(3).AsString();
      const std::string detail = keys.Fields(4).AsString();
      finder.Add(std::stoll(keys.Fields(0).AsString()), {name, postcode, address, detail});
      if (++read % kRecordsPerReport == 0) platform::ReportProgress(progress, read, total);
    }
  }
  const std::vector<std::vector<std::int64_t>> sets = finder.Sets();
  std::vector<std::int64_t> ids;
  // The ids of all sets go into one list, bound as the single parameter of kIdIn.
  for (const auto& set : sets) ids.insert(ids.end(), set.begin(), set.end());

  // The second query has no ORDER BY, so its rows are kept by ID and put back in set order below.
  std::unordered_map<std::int64_t, DuplicateRecord> records;
  dbengine::TADOQuery shown;
  shown.Connection = &connection;
  shown.CursorType = dbengine::ctOpenForwardOnly;
  shown.SQL.Add(
      std::string(
          "SELECT ID, 이름, 우편번호, 주소, 상세주소, 회사, 전화, 휴대폰 FROM addr_rec WHERE ") +
      kIdIn);
  shown.Parameters.ParamByName("ids").Value = IdList(ids);
  shown.Open();
  for (; !shown.Eof(); shown.Next()) {
    DuplicateRecord record;
    record.Id = std::stoll(shown.Fields(0).AsString());
    std::string* texts[] = {&record.Name,    &record.Postcode, &record.Address, &record.Detail,
                            &record.Company, &record.Phone,    &record.Mobile};
    // Fields 1 to 7 fill the seven texts in the order of the SELECT's columns.
    for (int i = 0; i < 7; ++i) *texts[i] = shown.Fields(i + 1).AsString();
    records.emplace(record.Id, std::move(record));
  }
  std::vector<std::vector<DuplicateRecord>> result;
  for (const auto& set : sets) {
    std::vector<DuplicateRecord> inSet;
    // A record another program deleted between the two readings is no longer one of the set.
    for (std::int64_t id : set)
      if (const auto found = records.find(id); found != records.end())
        inSet.push_back(found->second);
    // A set reduced to a single record is dropped.
    if (inSet.size() > 1) result.push_back(std::move(inSet));
  }
  platform::ReportProgress(progress, total, total);
  return result;
}

}  // namespace addressbook
