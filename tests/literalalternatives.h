#ifndef LITERALALTERNATIVES_H
#define LITERALALTERNATIVES_H

#include "alternatives.h"

// The alternatives done literally: every candidate of the search's six loops evaluated as the
// literal search evaluates it, without its size test, the last passing coefficient pair of each
// geometry kept, all of them sorted. The reference that the engine's own alternatives must match.
QVector<Alternative> literalAlternatives(const GearSearchInputs &inputs, const PowerChain &chain,
                                         int count);

#endif // LITERALALTERNATIVES_H
