#ifndef LITERALSEARCH_H
#define LITERALSEARCH_H

class Reducer;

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
