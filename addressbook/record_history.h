#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace addressbook {

class Tdm;

// Copies of records as they were before a deletion or a change of many of them (a renewal of
// their addresses), so that each can be undone while the database stays open. The copies sit in
// a temporary table of the connection (SQLite keeps it in a file of its own, never in the address
// database, and drops it with the connection), so even a step over thousands of records costs no
// memory; each step is one batch.
class RecordHistory {
 public:
  explicit RecordHistory(Tdm& dm) : FDm(dm) {}

  // Keeps copies of the records with these IDs as one deletion, to be made right after; for the
  // record a data set is about to delete (its BeforeDelete).
  void Keep(const std::vector<std::int64_t>& ids);
  // Keeps copies of the records and deletes them, in one transaction: one deletion.
  void Delete(const std::vector<std::int64_t>& ids);
  // Keeps copies of the records and runs `change` on them, in one transaction: one step, whose
  // undoing puts the copies back over the records as they are then. Nothing is kept when the
  // change throws.
  void Change(const std::vector<std::int64_t>& ids, const std::function<void()>& change);

  // Whether there is a step of the open database to undo.
  bool CanRestore() const;
  // Puts the records of the last step back under their own IDs and forgets the step; answers
  // the IDs put back. After a deletion a record still there (whose deletion failed) stays as it
  // is; after a change every record takes its old values again.
  std::vector<std::int64_t> RestoreLast();

 private:
  // Batches kept belong to the database open when they were kept; another one forgets them.
  void ForgetOtherDatabases();
  bool TableKept() const;
  void MakeTable();
  void KeepBatch(const std::vector<std::int64_t>& ids, bool change);

  Tdm& FDm;
  std::string FDatabase;
  struct TBatch {
    int Number;
    bool Change;  // a change of the records, not their deletion
  };
  std::vector<TBatch> FBatches;  // oldest first
  int FLastBatch = 0;
};

}  // namespace addressbook
