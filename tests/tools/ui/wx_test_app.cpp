// The one wx application of this test program: the same as the platform UI
// tests use (skipped without a display).
#include "platform/ui/wx_test_app.cpp"
