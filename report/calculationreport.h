#ifndef CALCULATIONREPORT_H
#define CALCULATIONREPORT_H

#include "assessment.h"
#include "filewriter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class Reducer;
namespace ReportHtml {
class NoteWriter;
}

// What the note says about itself; every figure comes from the engine.
struct ReportHeader {
    QString projectName;
    QString projectFile; // empty while the project has never been saved or loaded
    QDateTime date;
};

enum class ReportFormat { Pdf, Html, Unknown };

// The calculation note of the engine's present state: the inputs, the power
// chain, the gear search and its best set, the verification of the typed set
// and the method. As HTML it stands alone (styles and drawing inside); as a
// document it is laid out on the pages of a PDF file or a printer.
class CalculationReport
{
    Q_DECLARE_TR_FUNCTIONS(CalculationReport)

public:
    // The best set is assessed once, here, for every section and format that is written.
    CalculationReport(const Reducer &reducer, ReportHeader header);
    // With the engine's assessment of its best set already made, as a caller that writes other
    // outputs of the same set has it.
    CalculationReport(const Reducer &reducer, ReportHeader header, SetAssessment best);

    QString html() const;
    // Paints every page on the device as it is set up (page size, margins);
    // the caller sets A4 and pageMargins where the user has not chosen otherwise.
    void print(QPagedPaintDevice *device) const;
    QByteArray pdf() const;
    // Written as the program writes every whole file: through a temporary
    // file, so that a failure leaves nothing behind.
    FileStatus write(const QString &fileName, ReportFormat format) const;

    // By the name's extension: .pdf, or .html and .htm.
    static ReportFormat formatOf(const QString &fileName);
    static constexpr QMarginsF pageMargins{18, 15, 18, 12}; // [mm]
    // Where a page's text goes and, under it, the footer, in the device's
    // units from the top left corner of its printable area.
    struct PageFrame {
        QRectF body;
        QRectF footer;
    };
    static PageFrame pageFrame(const QPagedPaintDevice &device);

private:
    void write(ReportHtml::NoteWriter &out) const;

    const Reducer &reducer;
    ReportHeader header;
    SetAssessment best;
};

#endif // CALCULATIONREPORT_H
