/*
 * Builds a nationwide-sized postcode file from a slice of rows by writing the slice many times,
 * with each copy renamed so its names and codes do not collide with the other copies'. The
 * constructor reads the slice once and keeps sorted lists of the distinct road stems, 동 and
 * postcodes. Each renaming turns a value's position in its list, plus the copy number, into a
 * fresh number, and Stem turns that number into Hangul syllables. Renamed applies every renaming
 * to one row and Write repeats it over all copies, so the public renaming methods answer exactly
 * what Write put in the file.
 */
#include "devtools/bench/scaled_postcodes.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "platform/errors.h"
#include "platform/utf8.h"

namespace bench {
namespace {

// Five consecutive copies share one 시도 and one 시군구: copies 0 to 4 form the first, 5 to 9 the
// second.
constexpr int kCopiesPerSigungu = 5;
// Only the first of the five copies in each of the first 160 시군구 shares the road: copies 0, 5,
// ..., 795.
constexpr int kSigunguSharingTheRoad = 160;
// Postcodes wrap after this many values, so they stay between 10000 and 43999.
constexpr int kPostcodes = 34'000;
constexpr const char* kSidos[] = {
    "서울특별시", "부산광역시",    "대구광역시",     "인천광역시", "광주광역시",
    "대전광역시", "울산광역시",    "세종특별자치시", "경기도",     "강원특별자치도",
    "충청북도",   "충청남도",      "전북특별자치도", "전라남도",   "경상북도",
    "경상남도",   "제주특별자치도"};

// Column numbers of the per-building layout.
enum {
  kPostcode = 0,
  kSido = 1,
  kSigungu = 3,
  kRoadName = 8,
  kManagement = 13,
  kName = 15,
  kDong = 17,
  kAdminDong = 19
};

// Splits on every '|' and keeps empty fields, so n bars give n + 1 fields and Write's rejoining
// gives back the same line: "a||b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t bar = line.find('|'); bar != std::string::npos; bar = line.find('|', start)) {
    fields.push_back(line.substr(start, bar - start));
    start = bar + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

// 130 syllables with no meaning of their own: a few initials times a few vowels.
const std::vector<std::string>& Syllables() {
  static const std::vector<std::string> syllables = [] {
    std::vector<std::string> made;
    for (int initial : {0, 2, 3, 5, 6, 7, 9, 11, 12, 14, 16, 17, 18}) {
      for (int vowel : {0, 4, 8, 13, 18, 20, 1, 5, 6, 12}) {
        std::string syllable;
        // Composes a Hangul syllable with no final consonant by the Unicode formula base +
        // (initial × 21 + vowel) × 28.
        platform::AppendCodePoint(syllable,
                                  static_cast<char32_t>(0xAC00 + (initial * 21 + vowel) * 28));
        made.push_back(syllable);
      }
    }
    return made;
  }();
  return syllables;
}

// A two- or three-syllable stem, a different one for each number.
std::string Stem(long number) {
  const std::vector<std::string>& s = Syllables();
  const long n = static_cast<long>(s.size());
  // Reads number as digits in base 130: the lowest digit picks the last syllable, the next the one
  // before it. For 50,000, 50,000 % 130 = 80, 384 % 130 = 124 and 50,000 / 16,900 = 2, giving s[2]
  // + s[80] + s[124]; numbers below 130² get no third syllable, and stems stay distinct only below
  // 130³ = 2,197,000.
  std::string stem =
      s[static_cast<std::size_t>(number % n)] + s[static_cast<std::size_t>((number / n) % n)];
  if (const long third = number / (n * n)) stem = s[static_cast<std::size_t>(third % n)] + stem;
  return stem;
}

// The part of a road's name before 대로, 로 or 길 and any number: 논현 of 논현로8길.
std::string RoadBase(const std::string& road) {
  // 대로 is tried before 로 and 자전거길 before 길, since otherwise 강남대로 would lose only 로 and keep 대; "at
  // > 0" keeps a name that begins with a suffix from getting an empty base.
  for (const char* suffix : {"대로", "로", "자전거길", "길"}) {
    const std::size_t at = road.find(suffix);
    if (at != std::string::npos && at > 0) return road.substr(0, at);
  }
  return road;
}

// The position of value in the sorted list, which is its index when present; every value taken
// from the slice's rows is present, since the lists were built from those rows.
std::size_t IndexOf(const std::vector<std::string>& sorted, const std::string& value) {
  return static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), value) -
                                  sorted.begin());
}

// Without its last character: 논현 of 논현동.
std::string WithoutLast(const std::string& text) {
  std::size_t end = text.size();
  // Pre-decrements before testing, so the loop stops on the lead byte of the last UTF-8 character
  // and cuts there; an ASCII last byte is cut alone, and an empty text stays empty.
  while (end > 0 && (static_cast<unsigned char>(text[--end]) & 0xC0) == 0x80) {
  }
  return text.substr(0, end);
}

}  // namespace

TScaledPostcodes::TScaledPostcodes(const std::string& slicePath) {
  std::ifstream in(slicePath, std::ios::binary);
  if (!in) throw platform::Exception("Cannot read " + slicePath);
  // The first line is kept whole, to be written back first.
  std::getline(in, FHeader);
  std::set<std::string> bases, dongs, postcodes;
  std::map<std::string, int> roadSizes;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    // Every row must have at least 20 fields, since column 19 is read without a check.
    FRows.push_back(Split(line));
    const std::vector<std::string>& row = FRows.back();
    // The sets both drop duplicates and sort, which the binary search in IndexOf needs.
    bases.insert(RoadBase(row[kRoadName]));
    dongs.insert(row[kDong]);
    postcodes.insert(row[kPostcode]);
    ++roadSizes[row[kRoadName]];
  }
  FRoadBases.assign(bases.begin(), bases.end());
  FDongs.assign(dongs.begin(), dongs.end());
  FPostcodes.assign(postcodes.begin(), postcodes.end());
  // The busiest road is the one the country shares.
  FSharedRoad = std::max_element(roadSizes.begin(), roadSizes.end(), [](auto& a, auto& b) {
                  return a.second < b.second;
                })->first;
}

std::string TScaledPostcodes::Sido(int copy) const {
  // Copy 12 is in 시군구 2 and so gets the third 시도; copy 85 is in 시군구 17 and starts the list again.
  return kSidos[(copy / kCopiesPerSigungu) % std::size(kSidos)];
}

std::string TScaledPostcodes::Sigungu(int copy) const {
  // Copies 0 to 4 get Stem(50,000) + 구, copies 5 to 9 Stem(50,001) + 구.
  return Stem(50'000 + copy / kCopiesPerSigungu) + "구";
}

bool TScaledPostcodes::SharesTheRoad(int copy, const std::string& road) const {
  return road == FSharedRoad && copy % kCopiesPerSigungu == 0 &&
         copy / kCopiesPerSigungu < kSigunguSharingTheRoad;
}

std::string TScaledPostcodes::Road(int copy, const std::string& road) const {
  if (SharesTheRoad(copy, road)) return kSharedRoad;
  const std::string base = RoadBase(road);
  // Each copy numbers its road stems in a block of its own, copy × the count of stems plus the
  // stem's index, and keeps the suffix, so 논현로 and 논현로8길 still share one new stem within a copy.
  return Stem(static_cast<long>(copy * FRoadBases.size() + IndexOf(FRoadBases, base))) +
         road.substr(base.size());
}

std::string TScaledPostcodes::Dong(int copy, const std::string& dong) const {
  // Numbered like Road's stems, but starting at 200,000.
  return Stem(200'000 + static_cast<long>(copy * FDongs.size() + IndexOf(FDongs, dong))) + "동";
}

std::string TScaledPostcodes::Postcode(int copy, const std::string& postcode) const {
  char code[8];
  // Copy 3 with 300 postcodes in the slice and index 7 gives 907 and so 10907; once copy × count
  // passes 34,000 the numbers wrap and copies share codes.
  std::snprintf(code, sizeof code, "%05zu",
                10'000 + (copy * FPostcodes.size() + IndexOf(FPostcodes, postcode)) % kPostcodes);
  return code;
}

std::string TScaledPostcodes::BuildingName(int copy, const std::string& name) const {
  if (name.empty()) return name;
  // Scans the sorted 동 in order and renames only the first whose stem the name contains: with 논현동,
  // 논현빌딩 becomes the new stem + 빌딩.
  for (const std::string& dong : FDongs) {
    const std::string stem = WithoutLast(dong);
    const std::size_t at = name.find(stem);
    if (at != std::string::npos)
      return name.substr(0, at) + WithoutLast(Dong(copy, dong)) + name.substr(at + stem.size());
  }
  // Half of the other names, told by their bytes, are the copy's own.
  unsigned hash = 0;
  // A name whose hash is even is prefixed in even copies and an odd one in odd copies, so each
  // such name carries a prefix in every other copy.
  for (unsigned char c : name) hash = hash * 31 + c;
  return hash % 2 == static_cast<unsigned>(copy % 2) ? Stem(copy) + name : name;
}

std::vector<std::string> TScaledPostcodes::Renamed(int copy,
                                                   const std::vector<std::string>& row) const {
  std::vector<std::string> x = row;
  x[kPostcode] = Postcode(copy, row[kPostcode]);
  x[kSido] = Sido(copy);
  x[kSigungu] = Sigungu(copy);
  x[kRoadName] = Road(copy, row[kRoadName]);
  x[kDong] = Dong(copy, row[kDong]);
  // An administrative 동 that starts with the legal 동's stem, as 논현1동 under 논현동, takes the renamed
  // stem in its place; x[kDong] is already set by then.
  if (row[kAdminDong].starts_with(WithoutLast(row[kDong])))
    x[kAdminDong] = WithoutLast(x[kDong]) + row[kAdminDong].substr(WithoutLast(row[kDong]).size());
  x[kName] = BuildingName(copy, row[kName]);
  char prefix[8];
  // The copy number, zero-padded to five digits, replaces the management number's first five
  // bytes; the field must hold at least five bytes or substr throws std::out_of_range.
  std::snprintf(prefix, sizeof prefix, "%05d", copy);
  x[kManagement] = prefix + row[kManagement].substr(5);
  return x;
}

std::uint64_t TScaledPostcodes::Write(const std::string& path, int copies) const {
  std::ofstream out(path, std::ios::binary);
  out << FHeader << '\n';  // the header keeps the slice's byte-order mark
  std::uint64_t rows = 0;
  std::string line;
  for (int copy = 0; copy < copies; ++copy) {
    for (const std::vector<std::string>& row : FRows) {
      const std::vector<std::string> x = Renamed(copy, row);
      line.clear();
      // Rejoins the renamed fields with '|' exactly as Split cut them.
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (i > 0) line += '|';
        line += x[i];
      }
      out << line << '\n';
      ++rows;
    }
  }
  // A file that could not be opened also fails here, since its failed state stays set through the
  // writes.
  if (!out.flush()) throw platform::Exception("Cannot write " + path);
  return rows;
}

}  // namespace bench
