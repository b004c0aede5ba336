#include "sweep/result_table.h"

#include <array>
#include <charconv>

namespace vimtak::sweep {
namespace {

void append_real(std::string& row, double value) {
  row += ',';
  row += shortest_text(value);
}

void append_integer(std::string& row, long value) {
  row += ',';
  row += std::to_string(value);
}

void append_results(std::string& row, const DesignResult& r) {
  for (double value : {r.PYMAX, r.VY, r.WPOS, r.WST, r.ARESS, r.APNEV, r.NY, r.DELY, r.DELX,
                       r.DELYR, r.DELXR, r.DPP, r.GRES, r.SMAXMAX, r.ETA})
    append_real(row, value);
}

void append_fold_over(std::string& row, const DesignResult& r) {
  append_real(row, r.PYMAX);
  append_real(row, r.VY);
  row += std::string(13, ',');
}

}  // namespace

std::string shortest_text(double value) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return std::string(text.data(), end);
}

std::string_view ending_name(DesignEnding ending) {
  switch (ending) {
    case DesignEnding::Converged:
      return "converged";
    case DesignEnding::NotConverged:
      return "not-converged";
    case DesignEnding::FoldOver:
      return "fold-over";
    case DesignEnding::Error:
      break;
  }
  return "error";
}

std::string result_header() {
  return "prpos,gs,skr,po,parmat,deln,delk,bn,bk,ending,code,ks,"
         "pymax,vy,wpos,wst,aress,apnev,ny,dely,delx,delyr,delxr,dpp,gres,smaxmax,eta\n";
}

std::string result_row(const DesignAnswers& a, const DesignResult& r) {
  std::string row = std::to_string(a.prpos);
  for (double value : {a.gs, a.skr, a.po}) append_real(row, value);
  append_integer(row, a.parmat);
  for (double value : {a.deln, a.delk, a.bn, a.bk}) append_real(row, value);
  row += ',';
  row += ending_name(r.ending);
  append_integer(row, r.code);
  switch (r.ending) {
    case DesignEnding::Converged:
    case DesignEnding::NotConverged:
      append_integer(row, r.KS);
      append_results(row, r);
      break;
    case DesignEnding::FoldOver:
      append_integer(row, r.KS);
      append_fold_over(row, r);
      break;
    case DesignEnding::Error:
      row += std::string(16, ',');
      break;
  }
  return row + '\n';
}

std::string cut_short_line(std::uint64_t finished, std::uint64_t total) {
  return "# cut short: interrupted after " + std::to_string(finished) + " of " +
         std::to_string(total) + " designs\n";
}

}  // namespace vimtak::sweep
