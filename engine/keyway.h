#ifndef KEYWAY_H
#define KEYWAY_H

// The hub keyway width of the standard parallel key for a bore [mm]; 0 outside
// the keyway table (its depth is GearSearch::keywayDepth).
double keywayWidth(double bore);

#endif // KEYWAY_H
