// Linked into test builds of the programs: makes one allocation of the scanner engine fail, to
// show how a fatal scanner error ends a run that has written output already.
//   ALDOR_FAIL_SCANNER_AT=N   the N-th allocation of the engine fails: 1 the buffer record, 2 its
//                             array, 3 the first growth of the array for a token longer than it.
#include "failure_switch.h"
#include "scanner_engine.h"

namespace {

const bool failureArmed = armFromEnvironment("ALDOR_FAIL_SCANNER_AT", yy_fail_allocation_after);

}  // namespace
