#ifndef REPORTPREVIEW_H
#define REPORTPREVIEW_H

#include "calculationreport.h"

#include <QPrintPreviewDialog>

#include <functional>

class QPrintPreviewWidget;
class Reducer;

// The calculation note on A4 pages, as it will print. A window of its own that
// leaves the main window usable, and follows the engine: every announced
// change is painted again once the events of the moment have run.
class ReportPreview : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    ReportPreview(const Reducer &reducer, std::function<ReportHeader()> header,
                  QWidget *parent = nullptr);

private:
    void refreshLater();

    const Reducer &reducer;
    std::function<ReportHeader()> header;
    QPrintPreviewWidget *pages;
    bool refreshPending = false;
};

#endif // REPORTPREVIEW_H
