#include "keyway.h"

#include "gearsearch.h"

double keywayWidth(double bore)
{
    if (GearSearch::keywayDepth(bore) < 0)
        return 0;
    // Parallel keys: the key width of each band of shaft diameters.
    static const struct {
        double upTo;
        double width;
    } bands[] = {{8, 2},   {10, 3},  {12, 4},  {17, 5},  {22, 6}, {30, 8},
                 {38, 10}, {44, 12}, {50, 14}, {58, 16}, {65, 18}};
    for (const auto &band : bands) {
        if (bore <= band.upTo)
            return band.width;
    }
    return 0;
}
