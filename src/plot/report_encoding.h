// Telling a report in code page 866 from one converted to UTF-8.
//
// `vimtak` writes its report in code page 866, and a user may have converted it to
// UTF-8 (`iconv -f CP866 -t UTF-8`) to read it. The two are told apart by the bytes:
// a report in UTF-8 is valid UTF-8 and holds Cyrillic letters, two bytes each; the
// Cyrillic letters of code page 866 are single bytes from 0x80 up, which never form
// valid UTF-8 sequences around the report's ASCII. A file of ASCII alone is the same
// in both.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace vimtak::plot {

// The UTF-8 report holds a character that has no code page 866 form among the
// report's letters (ASCII, А..я, Ё, ё): it cannot be a converted report of vimtak.
struct ForeignCharacter {
  int line = 0;  // 1-based
};

// True when `bytes` are valid UTF-8 (no byte-order mark needed; one is allowed)
// holding at least one Cyrillic letter.
bool is_utf8_with_cyrillic(std::string_view bytes);

// The report in code page 866: `bytes` themselves unless they are UTF-8 with
// Cyrillic, which are converted back (a byte-order mark is dropped).
std::variant<std::string, ForeignCharacter> report_in_cp866(std::string_view bytes);

// `bytes` with every byte that is not part of a valid UTF-8 sequence replaced by
// U+FFFD, for showing a file name in a picture.
std::string valid_utf8(std::string_view bytes);

}  // namespace vimtak::plot
