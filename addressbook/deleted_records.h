#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace addressbook {

class Tdm;

// Copies of records deleted from the address table, so that each deletion can be undone while
// the database stays open. The copies sit in a temporary table of the connection (SQLite keeps
// it in a file of its own, never in the address database, and drops it with the connection), so
// even a deletion of thousands of records costs no memory; each deletion is one batch.
class DeletedRecords {
 public:
  explicit DeletedRecords(Tdm& dm) : FDm(dm) {}

  // Keeps copies of the records with these IDs as one deletion, to be made right after; for the
  // record a data set is about to delete (its BeforeDelete).
  void Keep(const std::vector<std::int64_t>& ids);
  // Keeps copies of the records and deletes them, in one transaction: one deletion.
  void Delete(const std::vector<std::int64_t>& ids);

  // Whether there is a deletion of the open database to undo.
  bool CanRestore() const;
  // Puts the records of the last deletion back under their own IDs (a record still there, whose
  // deletion failed, stays as it is) and forgets the deletion; answers the IDs put back.
  std::vector<std::int64_t> RestoreLast();

 private:
  // Batches kept belong to the database open when they were kept; another one forgets them.
  void ForgetOtherDatabases();
  bool TableKept() const;
  void MakeTable();

  Tdm& FDm;
  std::string FDatabase;
  std::vector<int> FDeletions;  // their numbers, oldest first
  int FLastDeletion = 0;
};

}  // namespace addressbook
