#ifndef GEARSETORIGIN_H
#define GEARSETORIGIN_H

// Where the engine's retained gear set came from, and whether the inputs it
// was found or chosen with still stand: only a set that a finished search
// found with the present inputs is known to be the most compact one.

enum class GearSetSource {
    None,        // nothing retained yet
    Search,      // the last gear search (its best set, or nothing if it accepted none)
    Alternative, // chosen from the list of the most compact sets
    Project,     // loaded from a project file
};

// The search of the criteria starts from a set of four radii of this much [mm], which any set it
// accepts beats.
constexpr double searchStartRadius = 1000.0;

struct GearSetOrigin {
    GearSetSource source = GearSetSource::None;
    int alternativeRank = 0;    // 1 for the most compact, when chosen from the alternatives
    bool inputsChanged = false; // a power or gear-search input differs from then
    bool hasGearSet = false;    // the retained set turns (teeth and modules)
    bool searchRunning = false; // a search is under way: its set is the best so far
    // The search looked for the most compact conforming set, not the most compact one; and the
    // set it found is larger than any that the search of its criteria alone would accept.
    bool conforming = false;
    bool beyondCriteriaStart = false;

    // The set that the search finds for the present inputs.
    bool isCurrentSearchResult() const
    {
        return source == GearSetSource::Search && !conforming && !inputsChanged && hasGearSet &&
               !searchRunning;
    }
};

#endif // GEARSETORIGIN_H
