// One open call of the journal's call stack and, once finished, one row of the
// statistics table. Times are seconds, memory the working set in kilobytes.
#pragma once

#include <cstdio>

#include "CATUnicodeString.h"

class JNLStackElement {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "JNLStackElement::"

  JNLStackElement(const CATUnicodeString& name, const CATUnicodeString& info);
  ~JNLStackElement();

  // Start and end values of the call.
  void enter(double time, int memory);
  // Takes the duration (without the PDM wait) and the memory difference into the
  // totals, maxima and minima, with and without the children's share.
  void exit(double time, int memory);
  // End minus start, less the PDM wait.
  double get_duration() const;
  // End minus start memory.
  int get_memory() const;

  void set_recursive_in() { ++_recursive; }
  void set_recursive_out() { --_recursive; }
  int get_recursive() const { return _recursive; }
  void set_as_corvane_time() { _is_corvane_time = true; }
  bool is_corvane_time() const { return _is_corvane_time; }

  // Merges a finished call into this statistics row.
  void update(const JNLStackElement& finished);
  // Takes over the share of a finished child (this is its parent).
  void updateFromChild(const JNLStackElement& child);

  // One statistics row; the header row.
  void print(FILE* stream) const;
  static void printHeader(FILE* stream);

  const CATUnicodeString& get_name() const { return _name; }
  const CATUnicodeString& get_info() const { return _info; }
  int get_hit_count() const { return _hit_count; }
  double get_own_time_total() const { return _own_time_total; }
  double get_own_time_max() const { return _own_time_max; }
  double get_own_time_min() const { return _own_time_min; }
  double get_time_total() const { return _time_total; }
  double get_time_max() const { return _time_max; }
  double get_time_min() const { return _time_min; }
  double get_children_time() const { return _children_time; }
  int get_own_memory_total() const { return _own_memory_total; }
  int get_memory_total() const { return _memory_total; }
  int get_children_memory() const { return _children_memory; }
  double get_corvane_time() const { return _corvane_time; }

 private:
  CATUnicodeString _name;
  CATUnicodeString _info;
  int _hit_count;
  int _recursive;
  double _start_time;
  double _end_time;
  double _own_time_total;
  double _own_time_max;
  double _own_time_min;
  double _time_total;
  double _time_max;
  double _time_min;
  double _children_time;
  int _start_memory;
  int _end_memory;
  int _own_memory_total;
  int _own_memory_max;
  int _own_memory_min;
  int _memory_total;
  int _memory_max;
  int _memory_min;
  int _children_memory;
  double _corvane_time;
  bool _is_corvane_time;
};
