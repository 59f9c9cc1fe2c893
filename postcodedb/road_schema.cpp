#include "postcodedb/road_schema.h"

namespace postcodedb {

// Six million buildings carry integers, and each name is kept once in the small tables of
// regions, roads and areas, so the file stays small and every exact search is an index range.
// Names are stored beside their NameKey form, which the search compares with '='.
const std::vector<std::string_view>& RoadTableStatements() {
  static const std::vector<std::string_view> statements = {
      "CREATE TABLE about (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
      "CREATE TABLE region (id INTEGER PRIMARY KEY, sido TEXT NOT NULL, sido_key TEXT NOT NULL, "
      "sigungu TEXT NOT NULL, eupmyeon TEXT NOT NULL)",
      "CREATE TABLE road (id INTEGER PRIMARY KEY, region_id INTEGER NOT NULL, "
      "name TEXT NOT NULL, name_key TEXT NOT NULL)",
      // A 동, or a 리 of a 읍/면; name_key is the key of the 리 where there is one.
      "CREATE TABLE area (id INTEGER PRIMARY KEY, region_id INTEGER NOT NULL, "
      "dong TEXT NOT NULL, ri TEXT NOT NULL, name_key TEXT NOT NULL)",
      "CREATE TABLE building (id INTEGER PRIMARY KEY, postcode INTEGER NOT NULL, "
      "road_id INTEGER NOT NULL, level INTEGER NOT NULL, main INTEGER NOT NULL, "
      "sub INTEGER NOT NULL, area_id INTEGER NOT NULL, mountain INTEGER NOT NULL, "
      "lot_main INTEGER NOT NULL, lot_sub INTEGER NOT NULL, name TEXT, name_key TEXT, "
      "bulk TEXT, bulk_key TEXT, apartment INTEGER NOT NULL)",
      // The ministry's further lots of a building.
      "CREATE TABLE lot (building_id INTEGER NOT NULL, area_id INTEGER NOT NULL, "
      "mountain INTEGER NOT NULL, main INTEGER NOT NULL, sub INTEGER NOT NULL)",
      "CREATE TABLE road_range (id INTEGER PRIMARY KEY, postcode INTEGER NOT NULL, "
      "road_id INTEGER NOT NULL, level INTEGER NOT NULL, main INTEGER NOT NULL, "
      "sub INTEGER NOT NULL, main_end INTEGER NOT NULL, sub_end INTEGER NOT NULL, "
      "kind INTEGER NOT NULL)",
      "CREATE TABLE lot_range (id INTEGER PRIMARY KEY, postcode INTEGER NOT NULL, "
      "area_id INTEGER NOT NULL, mountain INTEGER NOT NULL, main INTEGER NOT NULL, "
      "sub INTEGER NOT NULL, main_end INTEGER NOT NULL, sub_end INTEGER NOT NULL)",
      // Every distinct name key once (roads, areas, buildings, bulk-delivery names), with the
      // key reversed for "ends with", and its trigram index for "contains".
      "CREATE TABLE name (id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, rkey TEXT NOT NULL)",
      "CREATE VIRTUAL TABLE name_trigram USING fts5(key, content='name', content_rowid='id', "
      "tokenize='trigram', detail='none', columnsize=0)",
      // The whole-country listing: one row per postcode and road (or area of a lot range).
      "CREATE TABLE zip (우편번호 TEXT(5) NOT NULL, 주소 TEXT(255) NOT NULL, "
      "지번주소 TEXT(255) NOT NULL)",
  };
  return statements;
}

const std::vector<TIndexStatement>& RoadIndexStatements() {
  static const std::vector<TIndexStatement> statements = {
      {"roads", "CREATE INDEX road_key ON road (name_key)"},
      {"regions' roads", "CREATE INDEX road_region ON road (region_id)"},
      {"areas", "CREATE INDEX area_key ON area (name_key)"},
      {"building numbers", "CREATE INDEX building_road ON building (road_id, main, sub)"},
      {"lots", "CREATE INDEX building_lot ON building (area_id, lot_main, lot_sub)"},
      {"postcodes", "CREATE INDEX building_postcode ON building (postcode, road_id, main)"},
      {"building names",
       "CREATE INDEX building_name ON building (name_key) WHERE name_key IS NOT NULL"},
      {"bulk-delivery names",
       "CREATE INDEX building_bulk ON building (bulk_key) WHERE bulk_key IS NOT NULL"},
      {"related lots", "CREATE INDEX lot_area ON lot (area_id, main, sub, building_id)"},
      {"road ranges", "CREATE INDEX road_range_road ON road_range (road_id, main)"},
      {"road ranges' postcodes", "CREATE INDEX road_range_postcode ON road_range (postcode)"},
      {"lot ranges", "CREATE INDEX lot_range_area ON lot_range (area_id, main)"},
      {"lot ranges' postcodes", "CREATE INDEX lot_range_postcode ON lot_range (postcode)"},
  };
  return statements;
}

}  // namespace postcodedb
