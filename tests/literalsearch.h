#ifndef LITERALSEARCH_H
#define LITERALSEARCH_H

#include "values.h"

class Reducer;

// One candidate of the search's six loops.
struct LiteralCandidate {
    int wheel2;
    int wheel4;
    double module1;
    double module2;
    double coef1;
    double coef2;
};

// The search's evaluation of one candidate, done literally: every input read where the search
// uses it, every test in the search's order, the size test against `toBeat` only when one is
// given. True when it passes; `set` is then the gear set as the search keeps it.
bool literalCandidate(const GearSearchInputs &inputs, const PowerChain &chain,
                      const LiteralCandidate &candidate, const GearSet *toBeat, GearSet &set);

// The last candidate that the literal search evaluated, and how many it evaluated.
struct LiteralSearchTrace {
    double lastM1 = 0;
    double lastM2 = 0;
    long long candidates = 0;
};

// The engine's gear search with each outer step done literally, candidate by candidate, on the
// inputs as the engine hands them over: the reference that the engine's own steps must match
// exactly, signal for signal.
LiteralSearchTrace literalCalcGears(Reducer &reducer);

#endif // LITERALSEARCH_H
