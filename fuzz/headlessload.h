#ifndef HEADLESSLOAD_H
#define HEADLESSLOAD_H

#include "projectfile.h"
#include "reducer.h"

#include <QString>

#include <cstring>

// Loads a project's text into an engine the way a window load ends up: the
// input section converted and brought into the widgets' ranges, handed over
// as the window hands its widgets' values, then the results section.
inline ProjectInputValues loadProjectHeadless(Reducer &reducer, const QString &text)
{
    const ProjectInputValues values = loadProjectInputs(text);
    const auto input = [&values](const char *key) {
        for (int i = 0; i < projectInputCount; ++i) {
            if (std::strcmp(projectInputs[i].key, key) == 0)
                return values[i];
        }
        return 0.0;
    };
    reducer.calcPower(input("motorPwr"), input("motorSpeed"), input("loadMass"),
                      input("safetyCoef"), input("loadHeight"), input("cableDiam"),
                      input("spoolWidth"), input("spoolDiam"));
    reducer.actGearsInput(int(input("minZ")), int(input("maxZ")), input("minModule"),
                          input("maxModule"), input("moduleStep"), int(input("rpeMat")),
                          input("gearsAlignTolerance"), input("motorAxisDiam"), input("lsDiam"),
                          input("wAxisDiam"), input("considerGearsAlignTolerance") != 0);
    reducer.actVerifGearsInput(int(input("veGears_Z1")), int(input("veGears_Z2")),
                               int(input("veGears_Z3")), int(input("veGears_Z4")));
    reducer.applyProjectOutput(text);
    return values;
}

#endif // HEADLESSLOAD_H
