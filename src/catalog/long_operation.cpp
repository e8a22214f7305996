// The long-operation guard (see long_operation.h).
#include "catalog/long_operation.h"

namespace catalog {

namespace {
bool g_running = false;
}  // namespace

LongOperation::LongOperation() {
  if (!g_running) {
    g_running = true;
    m_Acquired = true;
  }
}

LongOperation::~LongOperation() {
  if (m_Acquired) g_running = false;
}

bool LongOperation::Running() { return g_running; }

}  // namespace catalog
