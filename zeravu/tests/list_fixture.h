#pragma once

#include <string>
#include <utility>
#include <vector>

#include "zeravu/tests/zeravu_fixture.h"

namespace zeravu::testing {

// A record of the address list with the columns the list's tools look at.
struct ListRecord {
  ListRecord(std::string name, std::string address = {}, std::string detail = {},
             std::string company = {}, std::string postcode = {}, std::string phone = {},
             std::string mobile = {}, bool ticked = true)
      : Name(std::move(name)),
        Address(std::move(address)),
        Detail(std::move(detail)),
        Company(std::move(company)),
        Postcode(std::move(postcode)),
        Phone(std::move(phone)),
        Mobile(std::move(mobile)),
        Ticked(ticked) {}
  std::string Name, Address, Detail, Company, Postcode, Phone, Mobile;
  bool Ticked;
};

// A group and the names of its records.
struct ListGroup {
  std::string Name;
  std::vector<std::string> Members;
};

// Zeravu on an address list made for the test, opened from the command line as the host opens it.
class ListFixture : public ZeravuFixture {
 public:
  // The database `fileName` in the scratch folder with these records (in this order) and groups,
  // and the find index when asked.
  std::string MakeListDatabase(const std::vector<ListRecord>& records,
                               const std::string& fileName = "list.mdb",
                               const std::vector<ListGroup>& groups = {}, bool index = false);
  // Zeravu opened on the database at `path` (made before).
  TFMain& OpenOn(const std::string& path);
  TFMain& StartOn(const std::vector<ListRecord>& records, const std::string& fileName = "list.mdb",
                  const std::vector<ListGroup>& groups = {}, bool index = false) {
    return OpenOn(MakeListDatabase(records, fileName, groups, index));
  }
  // A list of `count` records named 사람1, 사람2 ..., made by one statement.
  TFMain& StartOnMany(int count, const std::string& fileName);
  // Ends this Zeravu (everything expected must have come) and closes its database, so that the
  // test can start another.
  void Restart();

  // What the record list shows: a column of every row, and the names.
  std::vector<std::string> Column(int col) const;
  std::vector<std::string> ShownNames() const { return Column(5); }
  // The names of the stored records the condition holds for, in the order they were added.
  std::vector<std::string> Stored(const std::string& where = "1=1") const;

  std::string path;
};

}  // namespace zeravu::testing
