/*
 * Turns the column tables into roff paragraphs for the manual page. The tables are taken group by
 * group, each text is escaped on its way into a tagged paragraph, and a group's lead-in goes
 * before its paragraphs. A character without a roff form ends the whole run with an error instead
 * of a partial list.
 */
#include "sweep/manual_columns.h"

#include <span>
#include <vector>

#include "sweep/drop_columns.h"
#include "sweep/exact_columns.h"
#include "sweep/result_table.h"

namespace vimtak::sweep {
namespace {

struct Glyph {
  std::string_view utf8;
  std::string_view roff;
};

constexpr Glyph kGlyphs[] = {{"²", "\\(S2"}, {"³", "\\(S3"}, {"·", "\\(pc"}};

tool::Result<std::string> paragraphs(std::span<const ResultColumn> columns) {
  std::string text;
  for (const ResultColumn& column : columns) {
    const tool::Result<std::string> name = roff_text(column.name);
    const tool::Result<std::string> unit = roff_text(column.unit);
    const tool::Result<std::string> meaning = roff_text(column.meaning);
    for (const auto* part : {&name, &unit, &meaning})
      if (!*part) return part->outcome();
    text += ".TP\n";
    // .BR sets its arguments in bold and roman by turns; the quotes keep the space and the
    // bracketed unit one argument, as in .BR exact_dely " (mm)".
    text += column.unit.empty() ? ".B " + *name + "\n" : ".BR " + *name + " \" (" + *unit + ")\"\n";
    text += *meaning + "\n";
  }
  return text;
}

}  // namespace

tool::Result<std::string> roff_text(std::string_view text) {
  std::string roff;
  while (!text.empty()) {
    const char c = text.front();
    // Where char is signed, a UTF-8 byte is negative and would pass as ASCII without the cast.
    if (static_cast<unsigned char>(c) < 0x80) {
      // A line that starts with a point or an apostrophe is a roff request; the zero-width \& in
      // front makes it text.
      if (roff.empty() && (c == '.' || c == '\'')) roff += "\\&";
      roff += c == '-' ? "\\-" : c == '\\' ? "\\e" : std::string(1, c);
      text.remove_prefix(1);
      continue;
    }
    const Glyph* glyph = nullptr;
    for (const Glyph& g : kGlyphs)
      if (text.starts_with(g.utf8)) glyph = &g;
    if (glyph == nullptr)
      return tool::Outcome::bad_input("no roff glyph for the character at \"" + std::string(text) +
                                      "\"");
    roff += glyph->roff;
    // Steps over all bytes of the character, two for ², so the next round starts on a character
    // boundary.
    text.remove_prefix(glyph->utf8.size());
  }
  return roff;
}

tool::Result<std::string> manual_columns() {
  std::vector<int> every_input;
  for (std::size_t i = 0; i < kOverrideInputs.size(); ++i)
    every_input.push_back(static_cast<int>(i));
  // The groups are copied into one vector because a Group holds a single contiguous span; the
  // vector must outlive groups, which only views it.
  std::vector<ResultColumn> optional;
  for (const std::span<const ResultColumn> group : optional_input_columns(every_input))
    optional.insert(optional.end(), group.begin(), group.end());
  struct Group {
    std::string_view lead_in;
    std::span<const ResultColumn> columns;
  };
  const Group groups[] = {
      {{}, kResultColumns},
      {".PP\nThen the optional inputs that the designs file gives, in this order, each as "
       "written:\n",
       optional},
      {".PP\nThen, with\n.BR \\-\\-exact :\n", kExactColumns},
      {".PP\nThen, with\n.BR \\-\\-drop :\n", kDropColumns},
  };
  std::string text;
  for (const Group& group : groups) {
    const tool::Result<std::string> listed = paragraphs(group.columns);
    if (!listed) return listed.outcome();
    text += std::string(group.lead_in) + *listed;
  }
  return text;
}

}  // namespace vimtak::sweep
