/*
 * Measures one traced call and sums up several of them. A measured element goes through enter(),
 * then updateFromChild() for its finished nested calls, then exit(), which needs the children's
 * sums to split time and memory into own and inclusive parts. update() folds a finished element
 * into a collecting one, and print() writes the result as a semicolon-separated row under the
 * columns of printHeader(). Time spent in corvane elements is kept apart and taken out of the
 * durations.
 */
#include "JNLStackElement.h"

#include <cfloat>
#include <climits>

const CATUnicodeString JNLStackElement::_CteCLASS_NAME("JNLStackElement::");

// Minimums start at the largest value of their type, so the first measured value below it takes
// its place. The hit count starts at 1 because a new element already stands for one call.
JNLStackElement::JNLStackElement(const CATUnicodeString& name, const CATUnicodeString& info)
    : _name(name),
      _info(info),
      _hit_count(1),
      _recursive(0),
      _start_time(0.0),
      _end_time(0.0),
      _own_time_total(0.0),
      _own_time_max(0.0),
      _own_time_min(DBL_MAX),
      _time_total(0.0),
      _time_max(0.0),
      _time_min(DBL_MAX),
      _children_time(0.0),
      _start_memory(0),
      _end_memory(0),
      _own_memory_total(0),
      _own_memory_max(0),
      _own_memory_min(INT_MAX),
      _memory_total(0),
      _memory_max(0),
      _memory_min(INT_MAX),
      _children_memory(0),
      _corvane_time(0.0),
      _is_corvane_time(false) {}

JNLStackElement::~JNLStackElement() = default;

void JNLStackElement::enter(double time, int memory) {
  _start_time = time;
  _start_memory = memory;
}

void JNLStackElement::exit(double time, int memory) {
  _end_time = time;
  _end_memory = memory;

  // Own values are what the nested calls leave over: a call from 0 to 10 with _children_time 3 and
  // _corvane_time 2 has a duration of 8 and an own time of 5.
  double duration = get_duration();
  double own = duration - _children_time;
  _time_total += duration;
  if (duration > _time_max) _time_max = duration;
  if (duration < _time_min) _time_min = duration;
  _own_time_total += own;
  if (own > _own_time_max) _own_time_max = own;
  if (own < _own_time_min) _own_time_min = own;

  int mem = get_memory();
  int ownMem = mem - _children_memory;
  _memory_total += mem;
  if (mem > _memory_max) _memory_max = mem;
  if (mem < _memory_min) _memory_min = mem;
  _own_memory_total += ownMem;
  if (ownMem > _own_memory_max) _own_memory_max = ownMem;
  if (ownMem < _own_memory_min) _own_memory_min = ownMem;
}

double JNLStackElement::get_duration() const { return _end_time - _start_time - _corvane_time; }

int JNLStackElement::get_memory() const { return _end_memory - _start_memory; }

// x counts as one call whatever its own _hit_count says, so it should be an element that went
// through exit() once.
void JNLStackElement::update(const JNLStackElement& x) {
  _hit_count += 1;
  _time_total += x._time_total;
  _own_time_total += x._own_time_total;
  _corvane_time += x._corvane_time;
  _memory_total += x._memory_total;
  _own_memory_total += x._own_memory_total;
  if (x._time_max > _time_max) _time_max = x._time_max;
  if (x._time_min < _time_min) _time_min = x._time_min;
  if (x._own_time_max > _own_time_max) _own_time_max = x._own_time_max;
  if (x._own_time_min < _own_time_min) _own_time_min = x._own_time_min;
  if (x._memory_max > _memory_max) _memory_max = x._memory_max;
  if (x._memory_min < _memory_min) _memory_min = x._memory_min;
  if (x._own_memory_max > _own_memory_max) _own_memory_max = x._own_memory_max;
  if (x._own_memory_min < _own_memory_min) _own_memory_min = x._own_memory_min;
}

void JNLStackElement::updateFromChild(const JNLStackElement& child) {
  // d leaves out the wait inside the child. A corvane child adds d to _corvane_time alone; another
  // child hands on both parts, so one from 2 to 8 with a wait of 1 adds 5 to _children_time and 1
  // to _corvane_time.
  double d = child._end_time - child._start_time - child._corvane_time;
  if (child._is_corvane_time) {
    _corvane_time += d;
    return;
  }
  _children_time += d;
  _children_memory += child.get_memory();
  _corvane_time += child._corvane_time;
}

void JNLStackElement::print(FILE* stream) const {
  if (!stream) return;
  // Keeps the averages from dividing by zero. The memory averages are integer divisions and drop
  // the fraction.
  int hits = _hit_count > 0 ? _hit_count : 1;
  std::fprintf(stream, "%s;%s;%d;", _name.CastToCharPtr(), _info.CastToCharPtr(), _hit_count);
  std::fprintf(stream, "%f;%f;%f;%f;", _own_time_total, _own_time_max, _own_time_min, _own_time_total / hits);
  std::fprintf(stream, "%f;%f;%f;%f;", _time_total, _time_max, _time_min, _time_total / hits);
  std::fprintf(stream, "%d;%d;%d;%d;", _own_memory_total, _own_memory_max, _own_memory_min,
               _own_memory_total / hits);
  std::fprintf(stream, "%d;%d;%d;%d;", _memory_total, _memory_max, _memory_min, _memory_total / hits);
  std::fprintf(stream, "%f;\n", _corvane_time);
}

// The order must match print() field by field. The plain time and memory columns carry own values;
// their _children counterparts carry values that include nested calls.
void JNLStackElement::printHeader(FILE* stream) {
  if (!stream) return;
  static const char* const columns[] = {"name;",
                                        "info;",
                                        "hit_count;",
                                        "time_total;",
                                        "time_max;",
                                        "time_min;",
                                        "time_avg;",
                                        "time_total_children;",
                                        "time_max_children;",
                                        "time_min_children;",
                                        "time_avg_children;",
                                        "memory_total;",
                                        "memory_max;",
                                        "memory_min;",
                                        "memory_avg;",
                                        "memory_total_children;",
                                        "memory_max_children;",
                                        "memory_min_children;",
                                        "memory_avg_children;",
                                        "time_total_children_corvane;"};
  for (const char* c : columns) std::fputs(c, stream);
  std::fputs("\n", stream);
}
