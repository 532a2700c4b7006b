#include "drumwinding.h"

#include "units.h"

#include <cmath>

namespace {
using units::pi;
}

DrumWinding windCable(const PowerInputs &power)
{
    DrumWinding winding;
    const double height = power.loadHeight * units::mmPerMetre; // [mm]
    const double turnsPerLayer = power.spoolWidth / power.cableDiam;
    WoundLayer layer;
    layer.diam = power.spoolDiam + power.cableDiam;
    layer.reach = turnsPerLayer * (layer.diam * pi);
    winding.layers.append(layer);
    if (turnsPerLayer == 0 && height > layer.reach) {
        winding.holdsHeight = false;
        return winding;
    }
    // A cable of diameter -0 (what a spin box makes of -0.01) gives -inf turns
    // per layer and a wound length that never grows: like a diameter of 0, the
    // first layer then holds it all.
    while (std::isfinite(layer.reach) && height > layer.reach) {
        layer.diam = layer.diam + 2 * power.cableDiam;
        layer.reach = layer.reach + layer.diam * pi * turnsPerLayer;
        winding.layers.append(layer);
    }
    return winding;
}
