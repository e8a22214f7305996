// The one guard of the program's long operations (imports, hand-off imports,
// compaction and the other tools that pump messages while they work). Such an
// operation pumps events between its items, so a timer, a frame activation, a
// drop or a posted call can arrive in the middle of it; none of them may start
// a second long operation over the same catalogue. Whoever starts one takes the
// guard first and gives up when it is taken.
//
//   catalog::LongOperation op;
//   if (!op.Acquired()) return;  // another one runs: try again later
//
// User-interface thread only; not a lock between threads.
#pragma once

namespace catalog {

class LongOperation {
 public:
  // Takes the guard when it is free.
  LongOperation();
  ~LongOperation();
  LongOperation(const LongOperation&) = delete;
  LongOperation& operator=(const LongOperation&) = delete;

  // True when this object holds the guard (its operation may run).
  bool Acquired() const { return m_Acquired; }
  // True while any long operation holds the guard.
  static bool Running();

 private:
  bool m_Acquired = false;
};

}  // namespace catalog
