#ifndef LITERALSEARCH_H
#define LITERALSEARCH_H

class Reducer;

// The last candidate that the literal search evaluated, and how many it evaluated.
struct LiteralSearchTrace {
    double lastM1 = 0;
    double lastM2 = 0;
    long long candidates = 0;
};

// The gear search done literally, candidate by candidate, on the engine's members and through its
// signals: the reference that the engine's own search must match exactly.
LiteralSearchTrace literalCalcGears(Reducer &reducer);

#endif // LITERALSEARCH_H
