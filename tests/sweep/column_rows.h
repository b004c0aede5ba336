// A result column as a document lists it (README's table, the manual page): its name,
// meaning and unit, compared and printed whole, to hold a document to the column tables.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "sweep/result_table.h"

namespace vimtak::sweep {

struct ColumnRow {
  std::string name, meaning, unit;
  bool operator==(const ColumnRow&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const ColumnRow& r) {
    return os << r.name << " | " << r.meaning << " | " << r.unit;
  }
};

// `rows` with a row for each of `columns`, in their order.
inline void add_rows(std::vector<ColumnRow>& rows, std::span<const ResultColumn> columns) {
  for (const ResultColumn& c : columns)
    rows.push_back({std::string(c.name), std::string(c.meaning), std::string(c.unit)});
}

}  // namespace vimtak::sweep
