#include "reportpreview.h"

#include "reducer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <utility>

ReportPreview::ReportPreview(const Reducer &reducer, std::function<ReportHeader()> header,
                             QWidget *parent)
    : QPrintPreviewDialog(parent), reducer(reducer), header(std::move(header)),
      pages(findChild<QPrintPreviewWidget *>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Aperçu du rapport"));
    printer()->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         CalculationReport::pageMargins, QPageLayout::Millimeter));
    printer()->setDocName(tr("Note de calcul"));
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *device) {
        CalculationReport(this->reducer, this->header()).print(device);
    });
    pause.setSingleShot(true);
    connect(&pause, &QTimer::timeout, this, &ReportPreview::paintAgain);
    connect(&reducer, &Reducer::update_PB_gearsCalcRange, this, &ReportPreview::searchStarted);
    connect(&reducer, &Reducer::gearsCalcEnded, this, &ReportPreview::searchEnded);
    connect(&reducer, &Reducer::actGearsResult, this, &ReportPreview::changed);
    connect(&reducer, &Reducer::actVerifGearsExpectedValues, this, &ReportPreview::changed);
    connect(&reducer, &Reducer::actVerifGearsGotValues, this, &ReportPreview::changed);
    connect(&reducer, &Reducer::designSettingsChanged, this, &ReportPreview::changed);
}

// A change restarts the pause; one change of an input announces several values.
void ReportPreview::changed()
{
    if (!searching && !endingSearch)
        pause.start(pauseMs);
}

void ReportPreview::searchStarted()
{
    searching = true;
    pause.stop();
}

// What the window does with the search's last announcements runs first, then
// the pages are painted, without waiting for a pause.
void ReportPreview::searchEnded()
{
    searching = false;
    endingSearch = true;
    pause.start(0);
}

void ReportPreview::paintAgain()
{
    endingSearch = false;
    pages->updatePreview();
}
