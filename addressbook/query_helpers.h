#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dbengine/parameters.h"

namespace dbengine {
class TADOConnection;
}

namespace addressbook {

// The whole number in the first column of the first row of a statement (a count, a largest
// key); 0 when it gives a null.
long long ScalarInteger(dbengine::TADOConnection& connection, const std::string& sql,
                        const dbengine::TParameters& parameters = {});

// Records by ID, any number of them through one parameter: `kIdIn` holds for the records whose
// ID is in the list bound to :ids, given as IdList(ids).
inline constexpr const char* kIdIn = "ID IN (SELECT value FROM json_each(:ids))";
std::string IdList(const std::vector<std::int64_t>& ids);

}  // namespace addressbook
