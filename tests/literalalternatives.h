#ifndef LITERALALTERNATIVES_H
#define LITERALALTERNATIVES_H

#include "alternatives.h"

class Reducer;

// The alternatives done literally: every candidate of the search's six loops evaluated on the
// engine's members, the last passing coefficient pair of each geometry kept, all of them sorted.
// The reference that the engine's own alternatives must match.
QVector<Alternative> literalAlternatives(Reducer &reducer, int count);

#endif // LITERALALTERNATIVES_H
