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
    connect(&reducer, &Reducer::actGearsResult, this, &ReportPreview::refreshLater);
    connect(&reducer, &Reducer::actVerifGearsExpectedValues, this, &ReportPreview::refreshLater);
    connect(&reducer, &Reducer::actVerifGearsGotValues, this, &ReportPreview::refreshLater);
}

// One change of an input announces several values; they are painted once.
void ReportPreview::refreshLater()
{
    if (refreshPending)
        return;
    refreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshPending = false;
            pages->updatePreview();
        },
        Qt::QueuedConnection);
}
