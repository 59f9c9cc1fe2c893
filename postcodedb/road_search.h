#pragma once

#include <string>
#include <string_view>

namespace dbengine {
class TADOConnection;
class TADOQuery;
}  // namespace dbengine

namespace postcodedb {

// The most answers one search gives, more than anyone reads through; a longer list asks for a
// narrower query (a building number, a 시군구).
inline constexpr int kMaxAnswers = 300;

// Whether the connection's file is a current postcode database of the layout this program reads.
bool IsRoadDatabase(dbengine::TADOConnection& db);

// Makes the connection ready for SetRoadSearch: defines the functions the answers are composed by.
void PrepareRoadSearch(dbengine::TADOConnection& db);

// Sets the query (closed, on a connection PrepareRoadSearch made ready) to the search for what a
// user typed (ParseQuery's grammar), with the values of its placeholders; false when the text
// asks for nothing. Its rows are the answers, at most kMaxAnswers, each with 우편번호 (five
// digits), 주소 (the road address; a range's numbers or a lot range's area where the database
// holds no building) and 지번주소, best first: the exact matches of the road and building
// number, or of the 동/리 and lot number (a building's further lots and the ranges covering the
// number included), or of the building or post-office box name, or of the postcode; then
// partial names (roads, areas and buildings whose name holds what was typed).
bool SetRoadSearch(dbengine::TADOQuery& query, std::string_view text);

}  // namespace postcodedb
