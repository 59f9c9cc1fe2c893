#pragma once

#include "dbengine/text_index.h"

namespace addressbook {

// The text index the find box narrows its search with (see dbengine::TTextIndex): 이름, 회사,
// 주소 and 상세주소 as they are, and 우편번호, 전화 and 휴대폰 without hyphens and blanks, which
// covers every way the find matches them.
const dbengine::TTextIndex& FindIndex();

// From this many records on a list is searched through the index, made the first time it is
// needed: below it, reading every record takes no longer than a keystroke may.
inline constexpr int kFindIndexRecords = 100000;

}  // namespace addressbook
