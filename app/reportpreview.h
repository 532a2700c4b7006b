#ifndef REPORTPREVIEW_H
#define REPORTPREVIEW_H

#include "calculationreport.h"

#include <QPrintPreviewDialog>
#include <QTimer>

#include <functional>

class QPrintPreviewWidget;
class Reducer;

// The calculation note on A4 pages, as it will print. A window of its own that
// leaves the main window usable, and follows the engine. The note takes a good
// part of a tenth of a second to lay out, so it is painted again once the
// changes pause, and at once when a search ends: a running search announces
// every better set it finds, and is left to run.
class ReportPreview : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    ReportPreview(const Reducer &reducer, std::function<ReportHeader()> header,
                  QWidget *parent = nullptr);

    // How long the changes must pause before the pages are painted again.
    static constexpr int pauseMs = 250;

private:
    void changed();
    void searchStarted();
    void searchEnded();
    void paintAgain();

    const Reducer &reducer;
    std::function<ReportHeader()> header;
    QPrintPreviewWidget *pages;
    QTimer pause;
    bool searching = false;
    bool endingSearch = false; // painted once the search's last announcements have run
};

#endif // REPORTPREVIEW_H
