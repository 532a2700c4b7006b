#ifndef FONTCONFIGURATION_H
#define FONTCONFIGURATION_H

// Makes the system's font configuration fontconfig's current one before Qt first asks for a
// font. It is the configuration fontconfig would load at that first request, read without
// fontconfig's catalogue of the configuration templates left unused (conf.avail): reading that
// catalogue takes about as long again, and no font match consults it. A configuration that
// cannot be read, or that lacks a cache folder, is left to fontconfig to load as it always does.
void loadFontConfiguration();

#endif // FONTCONFIGURATION_H
