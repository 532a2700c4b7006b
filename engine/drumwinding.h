#ifndef DRUMWINDING_H
#define DRUMWINDING_H

#include "values.h"

#include <QVector>

// One layer of cable as it is wound on the drum.
struct WoundLayer {
    double diam = 0;  // diameter at the cable's centre [mm]
    double reach = 0; // cable wound up to the end of this layer [mm]
};

// The cable for the whole lifting height, wound in layers of equal turns,
// innermost first: the winding stops on the first layer whose reach is at
// least the height (or not a finite length).
struct DrumWinding {
    QVector<WoundLayer> layers;
    bool holdsHeight = true; // false for a drum without width, which holds no turn
};

DrumWinding windCable(const PowerInputs &power);

#endif // DRUMWINDING_H
