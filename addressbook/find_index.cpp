/*
 * Builds the find box's text index on the first call and answers that same object on later calls;
 * each column's second string lists the characters left out when it is indexed.
 */
#include "addressbook/find_index.h"

namespace addressbook {

const dbengine::TTextIndex& FindIndex() {
  static const dbengine::TTextIndex index("addr_rec", {{"이름", ""},
                                                       {"회사", ""},
                                                       {"주소", ""},
                                                       {"상세주소", ""},
                                                       {"우편번호", "- "},
                                                       {"전화", "- "},
                                                       {"휴대폰", "- "}});
  return index;
}

}  // namespace addressbook
