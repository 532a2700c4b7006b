#ifndef REPORTMETHOD_H
#define REPORTMETHOD_H

namespace ReportHtml {
class NoteWriter;
}

// The note's method: every formula the program applies, the search's own
// tests as they stand, and where the rating's formulas come from.
void writeMethod(ReportHtml::NoteWriter &out);

#endif // REPORTMETHOD_H
