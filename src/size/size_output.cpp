/*
 * Renders a finished search as text; the functions return strings and leave the writing to their
 * caller. size_table and size_json read the same SizingReport, one as rounded figures in words and
 * the other as full numbers. Both look a design's sections up in the StockGrid by its indices and
 * take its figures from its Evaluation, so a design must be shown with the problem it was found
 * for. dialog_answers needs no evaluation: it joins the aircraft's typed texts to the grid's texts
 * for the design.
 */
#include "size/size_output.h"

#include "core/shortest_text.h"
#include "tool/json_text.h"

namespace vimtak::size {
namespace {

// The switch has no default, so a compiler can warn when an ending is added and not named here.
// Error, like a value outside the enum, reaches the last return.
std::string_view ending_name(sweep::DesignEnding ending) {
  switch (ending) {
    case sweep::DesignEnding::Converged:
      return "converged";
    case sweep::DesignEnding::NotConverged:
      return "not-converged";
    case sweep::DesignEnding::FoldOver:
      return "fold-over";
    case sweep::DesignEnding::Error:
      break;
  }
  return "error";
}

// Uses the grid's own decimal texts, not formatted doubles, so that the table and the answers file
// show a section alike.
std::string sections(const SizingProblem& p, const GridDesign& d) {
  const StockGrid& g = p.grid;
  return "deln=" + g.text(d, kDeln) + " delk=" + g.text(d, kDelk) + " bn=" + g.text(d, kBn) +
         " bk=" + g.text(d, kBk);
}

std::string requirement_words(const SizingProblem& p) {
  const Requirements& r = p.requirements;
  // prpos decides which strength test is named: 1 gives the margin, any other value the ultimate
  // strength, and then the margin is not mentioned.
  std::string words =
      p.aircraft.answers.prpos == 1
          ? "strength margin ETA at least " + shortest_text(r.margin) + " (operational landing)"
          : "largest stress at most the ultimate strength (maximum work)";
  if (r.max_dely) words += "; axle rise DELY at most " + shortest_text(*r.max_dely) + " mm";
  if (r.screen) words += "; the airworthiness screen on the exact beam passed";
  if (r.drop) words += "; the reserve drop on the exact curve within the ultimate strength";
  return words;
}

// How much room is left, or how far it falls short, in words.
std::string room_words(const Evaluation& e) {
  // The room is a ratio, with 1 for a requirement just met: 1.05 gives ", 5.00 % to spare" and
  // 0.97 gives ", short by 3.00 %". At 0 or below no percentage is given. The comma is part of the
  // result so that the empty case leaves none behind.
  if (e.room <= 0) return "";
  const double percent = (e.room - 1) * 100;
  return percent >= 0 ? ", " + fixed_text(percent, 2) + " % to spare"
                      : ", short by " + fixed_text(-percent, 2) + " %";
}

std::string figures(const SizedDesign& s) {
  const sweep::DesignResult& r = s.evaluation.result;
  std::string t;
  // A search that did not converge gets one line with its ending and none of the figures below;
  // only a fold-over adds the load and trial it stopped at.
  if (r.ending != sweep::DesignEnding::Converged) {
    t += "  the search ends in " + std::string(ending_name(r.ending));
    if (r.ending == sweep::DesignEnding::FoldOver) {
      t += " under " + fixed_text(r.PYMAX, 1) + " kg (trial " + std::to_string(r.KS) + ")";
    }
    if (r.ending == sweep::DesignEnding::Error) t += ": the design stops vimtak";
    return t + "\n";
  }
  t += "  spring mass GRES            " + fixed_text(r.GRES, 3) + " kg\n";
  t += "  design wheel load PYMAX     " + fixed_text(r.PYMAX, 1) + " kg (trial " +
       std::to_string(r.KS) + ")\n";
  t += "  load factor NY              " + fixed_text(r.NY, 2) + "\n";
  t += "  axle rise DELY              " + fixed_text(r.DELY, 2) + " mm\n";
  t += "  largest stress SMAXMAX      " + fixed_text(r.SMAXMAX, 2) + " kg/mm²\n";
  t += "  strength margin ETA         " + fixed_text(r.ETA, 3) + "\n";
  // drop_stress is read only when the drop was run and gave an answer. A drop without an answer
  // gets words in place of a number, and a drop that was not run gets no line.
  if (s.evaluation.dropped) {
    t += "  reserve drop's stress       ";
    t += s.evaluation.drop_answered ? fixed_text(s.evaluation.drop_stress, 2) + " kg/mm² (SB " +
                                          fixed_text(s.evaluation.strength, 2) + ")\n"
                                    : "no answer: the curve ends first\n";
  }
  return t;
}

// The figures are written for every ending, unlike in the table, so a reader of the JSON must look
// at "ending" before using them.
std::string design_json(const SizingProblem& p, const SizedDesign& s) {
  const StockGrid& g = p.grid;
  const sweep::DesignResult& r = s.evaluation.result;
  std::string j = "{";
  j += "\"deln\": " + tool::json_number(g.value(s.design, kDeln));
  j += ", \"delk\": " + tool::json_number(g.value(s.design, kDelk));
  j += ", \"bn\": " + tool::json_number(g.value(s.design, kBn));
  j += ", \"bk\": " + tool::json_number(g.value(s.design, kBk));
  j += ", \"gres\": " + tool::json_number(r.GRES);
  j += ", \"eta\": " + tool::json_number(r.ETA);
  j += ", \"pymax\": " + tool::json_number(r.PYMAX);
  j += ", \"dely\": " + tool::json_number(r.DELY);
  j += ", \"smaxmax\": " + tool::json_number(r.SMAXMAX);
  j += ", \"ending\": " + tool::json_string(ending_name(r.ending));
  j += ", \"ks\": " + std::to_string(r.KS);
  j += ", \"ny\": " + tool::json_number(r.NY);
  // The std::string is needed: the conditional gives a char pointer, and two char pointers cannot
  // be added.
  j += ", \"holds\": " + std::string(s.evaluation.holds ? "true" : "false");
  j += ", \"binding\": " + tool::json_string(constraint_name(s.evaluation.binding));
  j += ", \"room\": " + tool::json_number(s.evaluation.room);
  const Evaluation& e = s.evaluation;
  // null stands both for a drop that was not run and for one that gave no answer.
  j += ", \"drop_stress\": " +
       (e.dropped && e.drop_answered ? tool::json_number(e.drop_stress) : std::string("null"));
  return j + "}";
}

}  // namespace

// Builds the text from the top: stock, requirements and counts, then either the best design with
// its alternatives or the closest one. The return at the end of the best branch keeps the "No
// design" lines out of a successful search.
std::string size_table(const SizingReport& report) {
  const SizingProblem& p = report.problem;
  const SizingAnswer& a = report.answer;
  const StockGrid& g = p.grid;
  std::string t;
  t += "Stock: thickness " + g.thickness().text + " mm, width " + g.width().text + " mm";
  t += g.uniform_thickness() ? ", uniform thickness" : "";
  t += g.uniform_width() ? ", uniform width" : "";
  t += " (" + std::to_string(a.grid_size) + " designs)\n";
  t += "Holds when: the search converges; " + requirement_words(p) + "\n";
  t += "Designs evaluated: " + std::to_string(a.evaluations) + " of " +
       std::to_string(a.grid_size) +
       (report.exhaustive ? " (every design)" : ", the others bounded") + "\n\n";
  if (a.best) {
    const SizedDesign& best = *a.best;
    t += "Lightest design that holds: " + sections(p, best.design) + "\n";
    t += figures(best);
    t += "  binding: " + constraint_words(best.evaluation.binding) + room_words(best.evaluation) +
         "\n";
    // The heading is written only when there is something to list. It says "among those evaluated"
    // because the branch and bound can drop boxes whose designs were never run, so the list need
    // not be complete.
    if (!a.alternatives.empty()) {
      t += "\nHeavier designs that hold with another binding requirement (among those "
           "evaluated):\n";
      for (const SizedDesign& s : a.alternatives) {
        t += "  " + sections(p, s.design) + ": GRES " + fixed_text(s.evaluation.result.GRES, 3) +
             " kg, binding: " + constraint_words(s.evaluation.binding) + room_words(s.evaluation) +
             "\n";
      }
    }
    return t;
  }
  t += "No design of the grid holds.\n";
  // closest may be empty as well, and then the table ends with the line above.
  if (a.closest) {
    const SizedDesign& c = *a.closest;
    t += "Closest of those evaluated: " + sections(p, c.design) + "\n";
    t += figures(c);
    // The binding field is read here as the requirement missed, since this design does not hold.
    t += "  misses: " + constraint_words(c.evaluation.binding) + room_words(c.evaluation) + "\n";
  }
  return t;
}

std::string size_json(const SizingReport& report) {
  const SizingProblem& p = report.problem;
  const SizingAnswer& a = report.answer;
  const StockGrid& g = p.grid;
  const Requirements& r = p.requirements;
  std::string j = "{\n";
  // The ranges go out as strings, through json_string, because they are kept as typed. Separators
  // are written by hand here and below, so a new key needs its own comma.
  j += "  \"grid\": {\"thickness\": " + tool::json_string(g.thickness().text) +
       ", \"width\": " + tool::json_string(g.width().text) +
       ", \"uniform_thickness\": " + (g.uniform_thickness() ? "true" : "false") +
       ", \"uniform_width\": " + (g.uniform_width() ? "true" : "false") + "},\n";
  j += "  \"requirements\": {\"margin\": " + tool::json_number(r.margin) +
       ", \"max_dely\": " + (r.max_dely ? tool::json_number(*r.max_dely) : "null") +
       ", \"screen\": " + (r.screen ? "true" : "false") +
       ", \"drop\": " + (r.drop ? "true" : "false") + "},\n";
  // An absent design is written as null and its key kept, so the document has the same top-level
  // keys whatever the search found.
  j += "  \"best\": " + (a.best ? design_json(p, *a.best) : "null") + ",\n";
  j += "  \"closest\": " + (a.closest ? design_json(p, *a.closest) : "null") + ",\n";
  j += "  \"alternatives\": [";
  // The separator goes before each design but the first, so no alternatives give [] and two give a
  // single comma.
  for (std::size_t i = 0; i < a.alternatives.size(); ++i)
    j += (i ? ", " : "") + design_json(p, a.alternatives[i]);
  j += "],\n";
  j += "  \"evaluations\": " + std::to_string(a.evaluations) + ",\n";
  j += "  \"bound_analyses\": " + std::to_string(a.bound_analyses) + ",\n";
  j += "  \"grid_size\": " + std::to_string(a.grid_size) + ",\n";
  j += "  \"exhaustive\": " + std::string(report.exhaustive ? "true" : "false") + "\n";
  return j + "}\n";
}

std::string dialog_answers(const SizingProblem& problem, const AnswerTexts& texts,
                           const GridDesign& design) {
  // The answers are read back by position, without names, so their order must stay: prpos, gs,
  // skr, po, parmat, then deln, delk, bn, bk. Each ends in a newline, the last included.
  const StockGrid& g = problem.grid;
  return texts.prpos + "\n" + texts.gs + "\n" + texts.skr + "\n" + texts.po + "\n" + texts.parmat +
         "\n" + g.text(design, kDeln) + "\n" + g.text(design, kDelk) + "\n" + g.text(design, kBn) +
         "\n" + g.text(design, kBk) + "\n";
}

}  // namespace vimtak::size
