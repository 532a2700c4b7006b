// The calculation note's writers: its XHTML, and the document that its pages
// are laid out from for a PDF file or a printer.

#include "calculationreport.h"

#include "geardrawingpainter.h"
#include "notepagination.h"
#include "notewriter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <utility>

using namespace ReportHtml;

namespace {
// Styles that Qt's rich text and browsers both follow.
const char styleSheet[] = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 9pt; color: #000000; }
h1 { font-size: 15pt; margin-bottom: 0.5em; }
h2 { font-size: 12pt; color: #1f3a60; margin-top: 1.2em; margin-bottom: 0.4em; }
h3 { font-size: 10pt; margin-top: 0.8em; margin-bottom: 0.3em; }
p { margin-top: 0.3em; margin-bottom: 0.3em; }
ul { margin-top: 0.2em; margin-bottom: 0.4em; }
li { margin-bottom: 0.2em; }
table { border-collapse: collapse; border-color: #808080; margin-top: 0.3em; margin-bottom: 0.6em; }
th { background-color: #e4e9f0; font-weight: bold; border: 1px solid #808080; }
td { border: 1px solid #808080; }
.pass { color: #006400; font-weight: bold; }
.fail { color: #b00000; font-weight: bold; }
.warning { color: #8a4b00; font-weight: bold; }
.unchecked { color: #4a4a4a; font-style: italic; }
.none { font-style: italic; }
table.narrow td, table.narrow th { font-size: 7.5pt; }
.drawing svg { max-width: 100%; height: auto; }
)";

// The XHTML document around the note's body, with its styles.
QString htmlHead(const QString &title)
{
    return QStringLiteral("<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                          "lang=\"fr\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>%1</title>\n"
                          "<style>%2</style>\n</head>\n<body>\n")
        .arg(title.toHtmlEscaped(), QLatin1String(styleSheet));
}
const char htmlFoot[] = "</body>\n</html>\n";

// The note is written as XHTML, so that a browser, Qt's rich text and an XML
// reader all take it the same way.
class HtmlWriter : public NoteWriter
{
public:
    void title(const QString &text) override { heading(1, text, false); }
    void paragraph(const QStringList &lines, const char *style = nullptr) override
    {
        QStringList escaped;
        for (const QString &line : lines)
            escaped << joinedSymbols(line).toHtmlEscaped();
        text += QStringLiteral("<p%1>%2</p>\n")
                    .arg(classAttribute(style), escaped.join(QLatin1String("<br/>")));
    }
    using NoteWriter::paragraph;
    void list(const QStringList &items) override
    {
        text += QStringLiteral("<ul>\n");
        for (const QString &item : items)
            text += QStringLiteral("<li>%1</li>\n").arg(joinedSymbols(item).toHtmlEscaped());
        text += QStringLiteral("</ul>\n");
    }
    void raw(const QString &markup) { text += markup; }
    void table(const char *id, const QList<Column> &columns, const QList<Row> &rows,
               const char *style = nullptr) override
    {
        text += QStringLiteral("<table id=\"%1\"%2 width=\"100%\" border=\"1\" cellspacing=\"0\" "
                               "cellpadding=\"3\">\n<thead><tr>")
                    .arg(QLatin1String(id), classAttribute(style));
        for (const Column &column : columns)
            text += QStringLiteral("<th width=\"%1%\"%2>%3</th>")
                        .arg(column.percent)
                        .arg(alignment(column), joinedSymbols(column.title).toHtmlEscaped());
        text += QStringLiteral("</tr></thead>\n<tbody>\n");
        for (const Row &row : rows) {
            text += QStringLiteral("<tr>");
            for (int i = 0; i < row.size(); ++i)
                text += QStringLiteral("<td%1%2>%3</td>")
                            .arg(i < columns.size() ? alignment(columns[i]) : QString(),
                                 classAttribute(row[i].style),
                                 joinedSymbols(row[i].text).toHtmlEscaped());
            text += QStringLiteral("</tr>\n");
        }
        text += QStringLiteral("</tbody></table>\n");
    }
    // A browser gets the drawing as inline SVG.
    void drawing(const GearDrawing &drawing) override
    {
        QString svg = QString::fromUtf8(gearDrawingSvg(drawing));
        svg.remove(0, svg.indexOf(QLatin1String("<svg")));
        text += QStringLiteral("<div class=\"drawing\">\n") + svg + QStringLiteral("</div>\n");
    }

    QString text;

protected:
    void heading(int level, const QString &title, bool newPage) override
    {
        text +=
            QStringLiteral("<h%1%2>%3</h%1>\n")
                .arg(level)
                .arg(newPage ? QStringLiteral(" style=\"page-break-before: always\"") : QString(),
                     joinedSymbols(title).toHtmlEscaped());
    }

private:
    static QString classAttribute(const char *style)
    {
        return style ? QStringLiteral(" class=\"%1\"").arg(QLatin1String(style)) : QString();
    }
    static QString alignment(const Column &column)
    {
        return column.figures ? QStringLiteral(" align=\"right\"")
                              : QStringLiteral(" align=\"left\"");
    }
};

// The drawing inside the laid-out note, painted by the window's own painter
// code: it stays lines and text in a PDF, at any zoom. As wide as the text,
// its proportions kept, and never more than most of a page high; its legend
// under it.
class DrawingObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int type = QTextFormat::UserObject + 1;

    DrawingObject(GearDrawing drawing, QSizeF page) : drawing(std::move(drawing)), page(page) {}

    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override
    {
        return {page.width(),
                drawingHeight() + drawingLegendHeight(legend(), page.width(), legendTextSize())};
    }
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                    const QTextFormat &) override
    {
        const QRectF drawn(rect.topLeft(), QSizeF(rect.width(), drawingHeight()));
        paintGearDrawing(*painter, drawing, drawn);
        paintDrawingLegend(*painter, drawing, legend(),
                           QRectF(drawn.bottomLeft(), rect.bottomRight()), legendTextSize());
    }

private:
    double drawingHeight() const
    {
        return std::min(page.width() * drawing.bounds.height() / drawing.bounds.width(),
                        0.55 * page.height());
    }
    // The note paints every gear's teeth.
    QVector<DrawingLegendRow> legend() const { return drawingLegend(drawing, false); }
    // The captions at the size that the drawing's texts are painted at.
    double legendTextSize() const
    {
        const double scale = fittingScale(drawing, QSizeF(page.width(), drawingHeight()), 0);
        return drawing.texts.isEmpty() ? 0 : drawing.texts.constFirst().size * scale;
    }

    GearDrawing drawing;
    QSizeF page;
};

// The note's styles as Qt's rich text takes them from the style sheet, read
// from a sample written like the note itself: the pages are built with a
// cursor, far faster than the HTML import, and look as that import made them.
struct TextStyle {
    QTextBlockFormat block;
    QTextCharFormat text;
};

// A table cell's own format, its paragraph's and its text's.
// A table cell's own format, as short as the layout allows: the layout copies
// it at each of its many looks at the cell. It holds the cell's background and,
// for an empty cell, the font that gives its line a height.
struct CellStyle {
    QTextCharFormat cell;
    QTextCharFormat emptyCell;
    QTextCharFormat text;
};

class NoteStyles
{
public:
    NoteStyles()
    {
        HtmlWriter sample;
        sample.raw(htmlHead(QString()));
        sample.title(sampleText);
        sample.section(sampleText);
        sample.section(sampleText, true);
        sample.subsection(sampleText);
        sample.paragraph(sampleText);
        sample.paragraph(sampleText, noneStyle);
        sample.list({sampleText, sampleText, sampleText});
        const QList<Column> columns = {{sampleText, 50, false}, {sampleText, 50}};
        QList<Row> rows;
        for (const char *style : cellStyles)
            rows.append({Cell(sampleText, style), Cell(sampleText, style)});
        sample.table("sample", columns, rows);
        sample.table("sample", columns, rows, narrowStyle);
        sample.raw(QLatin1String(htmlFoot));
        QTextDocument document;
        document.setUndoRedoEnabled(false);
        document.setHtml(sample.text);

        QTextFrame::iterator it = document.rootFrame()->begin();
        const auto next = [&it] { return (it++).currentBlock(); };
        for (TextStyle *style : {&title, &section, &newPageSection, &subsection, &paragraph, &none})
            *style = textStyle(next());
        const QTextBlock firstItem = next();
        list = firstItem.textList()->format();
        for (auto [style, block] :
             {std::pair(&items[0], firstItem), {&items[1], next()}, {&items[2], next()}})
            *style = textStyle(block);
        readTable(*qobject_cast<QTextTable *>((it++).currentFrame()), false);
        spacer = textStyle(next());
        readTable(*qobject_cast<QTextTable *>((it++).currentFrame()), true);
    }

    TextStyle title, section, newPageSection, subsection, paragraph, none;
    // The first item of a list, the ones between and the last.
    std::array<TextStyle, 3> items;
    QTextListFormat list;
    // What follows a table: an empty line in the document's font.
    TextStyle spacer;
    QTextTableFormat table;
    // A cell's paragraph, by whether its column holds figures.
    QTextBlockFormat left, right;

    const CellStyle &cell(bool header, bool narrow, const char *style) const
    {
        const auto at =
            std::find_if(std::begin(cellStyles), std::end(cellStyles),
                         [style](const char *known) { return qstrcmp(known, style) == 0; });
        Q_ASSERT(at != std::end(cellStyles));
        const int row = header ? 0 : 1 + int(at - std::begin(cellStyles));
        return cells[narrow][row];
    }

private:
    static constexpr char sampleText[] = "x";
    static constexpr char noneStyle[] = "none";
    static constexpr char narrowStyle[] = "narrow";
    // Every class a cell may have: none, and each status of a check.
    static constexpr const char *cellStyles[] = {nullptr, "pass", "warning", "fail", "unchecked"};

    static TextStyle textStyle(const QTextBlock &block)
    {
        QTextBlockFormat format = block.blockFormat();
        format.clearProperty(QTextFormat::ObjectIndex); // its list's, set by the list itself
        return {format, block.charFormat()};
    }

    void readTable(const QTextTable &sample, bool narrow)
    {
        table = sample.format();
        const auto block = [&sample](int row, int column) {
            return sample.parentFrame()->document()->findBlock(
                sample.cellAt(row, column).firstPosition());
        };
        left = block(1, 0).blockFormat();
        right = block(1, 1).blockFormat();
        for (int row = 0; row < sample.rows(); ++row) {
            static constexpr QTextFormat::Property font[] = {
                QTextFormat::FontFamilies, QTextFormat::FontFamily, QTextFormat::FontPointSize,
                QTextFormat::FontWeight,   QTextFormat::FontItalic,
            };
            const QTextCharFormat imported = sample.cellAt(row, 0).format();
            CellStyle &style = cells[narrow][row];
            if (imported.hasProperty(QTextFormat::BackgroundBrush))
                style.cell.setBackground(imported.background());
            style.emptyCell = style.cell;
            for (const QTextFormat::Property property : font) {
                if (imported.hasProperty(property))
                    style.emptyCell.setProperty(property, imported.property(property));
            }
            style.text = block(row, 0).begin().fragment().charFormat();
        }
    }

    // The header row, then a row per class.
    std::array<std::array<CellStyle, 1 + std::size(cellStyles)>, 2> cells;
};

// The note as a document laid out on pages, with the drawing painted in it.
class DocumentWriter : public NoteWriter
{
public:
    DocumentWriter(QTextDocument &document, QSizeF page)
        : document(document), cursor(&document), page(page)
    {
        cursor.beginEditBlock();
    }
    // The HTML import ended the note with the space of its markup's last
    // line break, in the document's font: it stays, and the last line where it
    // was.
    void finish()
    {
        cursor.insertText(QStringLiteral(" "), QTextCharFormat());
        cursor.endEditBlock();
        // Each paragraph keeps the glyphs of its layout, which painting would
        // otherwise shape again.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            block.layout()->setCacheEnabled(true);
    }

    void title(const QString &text) override { writeBlock(styles().title, text); }
    void paragraph(const QStringList &lines, const char *style = nullptr) override
    {
        writeBlock(style ? styles().none : styles().paragraph,
                   lines.join(QChar(QChar::LineSeparator)));
    }
    using NoteWriter::paragraph;
    void list(const QStringList &items) override
    {
        QTextList *list = nullptr;
        for (int i = 0; i < items.size(); ++i) {
            const int kind = i == 0 ? 0 : i == items.size() - 1 ? 2 : 1;
            writeBlock(styles().items[kind], items[i]);
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(styles().list);
        }
    }
    void table(const char *, const QList<Column> &columns, const QList<Row> &rows,
               const char *style = nullptr) override
    {
        const NoteStyles &styles = this->styles();
        const bool narrow = style != nullptr;
        QTextTableFormat format = styles.table;
        QVector<QTextLength> widths;
        for (const Column &column : columns)
            widths.append(QTextLength(QTextLength::PercentageLength, column.percent));
        format.setColumnWidthConstraints(widths);
        // The tables' one-pixel grid is painted with the pages
        // (Pagination::paintGrid): Qt's own cell borders weigh every edge
        // against its neighbours' for each cell painted, which made a third of
        // the painting.
        format.setBorderCollapse(false);
        format.setBorder(0);
        format.setCellSpacing(0);
        QTextTable *table = cursor.insertTable(int(rows.size()) + 1, int(columns.size()), format);
        // Each cell keeps the room that its edges take: its padding grows by
        // the grid's width on its left and bottom, on the top of the header
        // row and on the right of the last column.
        const qreal edge = format.cellPadding() + gridWidth;
        const auto fill = [&](int row, int column, const QString &text, const CellStyle &style) {
            QTextTableCellFormat cellFormat;
            cellFormat.merge(text.isEmpty() ? style.emptyCell : style.cell);
            cellFormat.setLeftPadding(edge);
            cellFormat.setBottomPadding(edge);
            if (row == 0)
                cellFormat.setTopPadding(edge);
            if (column == columns.size() - 1)
                cellFormat.setRightPadding(edge);
            QTextTableCell cell = table->cellAt(row, column);
            cell.setFormat(cellFormat);
            QTextCursor at = cell.firstCursorPosition();
            at.setBlockFormat(columns[column].figures ? styles.right : styles.left);
            at.insertText(joinedSymbols(text), style.text);
        };
        for (int column = 0; column < columns.size(); ++column)
            fill(0, column, columns[column].title, styles.cell(true, narrow, nullptr));
        for (int row = 0; row < rows.size(); ++row) {
            Q_ASSERT(rows[row].size() == columns.size());
            for (int column = 0; column < columns.size(); ++column) {
                const Cell &cell = rows[row][column];
                fill(row + 1, column, cell.text, styles.cell(false, narrow, cell.style));
            }
        }
        cursor.movePosition(QTextCursor::End);
        // As the HTML import does: an empty line after the table, unless its
        // last cell is empty.
        reuseBlock = (rows.isEmpty() ? columns.last().title : rows.last().last().text).isEmpty();
        if (!reuseBlock) {
            cursor.setBlockFormat(styles.spacer.block);
            cursor.setBlockCharFormat(styles.spacer.text);
        }
    }
    // The drawing's own paragraph holds it, as one object.
    void drawing(const GearDrawing &drawing) override
    {
        object = std::make_unique<DrawingObject>(drawing, page);
        document.documentLayout()->registerHandler(DrawingObject::type, object.get());
        startBlock(styles().paragraph);
        QTextCharFormat format;
        format.setObjectType(DrawingObject::type);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }

protected:
    void heading(int level, const QString &text, bool newPage) override
    {
        const NoteStyles &styles = this->styles();
        writeBlock(level == 3 ? styles.subsection
                   : newPage  ? styles.newPageSection
                              : styles.section,
                   text);
    }

private:
    // Read once: the style sheet does not change.
    static const NoteStyles &styles()
    {
        static const NoteStyles styles;
        return styles;
    }

    void startBlock(const TextStyle &style)
    {
        if (reuseBlock) {
            cursor.setBlockFormat(style.block);
            cursor.setBlockCharFormat(style.text);
            reuseBlock = false;
        } else {
            cursor.insertBlock(style.block, style.text);
        }
    }
    void writeBlock(const TextStyle &style, const QString &text)
    {
        startBlock(style);
        cursor.insertText(joinedSymbols(text), style.text);
    }

    QTextDocument &document;
    QTextCursor cursor;
    QSizeF page;
    std::unique_ptr<DrawingObject> object;
    bool reuseBlock = true; // the document's first block, empty, is the note's first
};

QFont footerFont()
{
    return QFont(QStringLiteral("DejaVu Sans"), 7);
}
} // namespace

QString CalculationReport::html() const
{
    HtmlWriter out;
    out.raw(htmlHead(translated("Note de calcul - ") + header.projectName));
    write(out);
    out.raw(QLatin1String(htmlFoot));
    return out.text;
}

CalculationReport::PageFrame CalculationReport::pageFrame(const QPagedPaintDevice &device)
{
    const QFontMetricsF footerMetrics(footerFont(), const_cast<QPagedPaintDevice *>(&device));
    const qreal footerHeight = 2.5 * footerMetrics.height();
    const QRectF body(0, 0, device.width(), device.height() - footerHeight);
    return {body, QRectF(body.bottomLeft(), QSizeF(body.width(), footerHeight))};
}

void CalculationReport::print(QPagedPaintDevice *device) const
{
    const PageFrame frame = pageFrame(*device);
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.documentLayout()->setPaintDevice(device);
    // While its page size is null Qt lays nothing out: every change to the
    // document comes first, so that the note is laid out once.
    document.setPageSize(QSizeF(0, 0));
    document.setDocumentMargin(0);
    // Without shaping, "fi" stays two letters that a PDF reader finds.
    QFont font = document.defaultFont();
    font.setStyleStrategy(QFont::PreferNoShaping);
    document.setDefaultFont(font);
    DocumentWriter writer(document, frame.body.size());
    write(writer);
    writer.finish();
    // As wide as a page, as long as the whole note: the pages are cut from it.
    document.setPageSize(QSizeF(frame.body.width(), -1));
    const Pagination pagination(document, frame.body.height());
    const QVector<Page> pages = pagination.pages();

    QPainter painter(device);
    const QString title = translated("Note de calcul - ") + header.projectName;
    for (int page = 0; page < pages.size(); ++page) {
        if (page > 0)
            device->newPage();
        for (const Slice &slice : pages[page]) {
            painter.save();
            const QRectF source(0, slice.top, frame.body.width(), slice.bottom - slice.top);
            painter.setClipRect(source.translated(0, slice.at - slice.top));
            painter.translate(0, slice.at - slice.top);
            // A device unit inside, so that the row or paragraph that only
            // touches the slice's edge is left to its own slice.
            pagination.paintText(painter, source.adjusted(0, 1, 0, -1));
            pagination.paintGrid(painter, slice.top, slice.bottom);
            painter.restore();
        }

        painter.setFont(footerFont());
        painter.drawLine(QLineF(frame.footer.topLeft(), frame.footer.topRight()));
        painter.drawText(frame.footer, Qt::AlignLeft | Qt::AlignBottom, title);
        painter.drawText(frame.footer, Qt::AlignRight | Qt::AlignBottom,
                         tr("Page %1 / %2").arg(page + 1).arg(pages.size()));
    }
}

QByteArray CalculationReport::pdf() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(pageMargins, QPageLayout::Millimeter);
    writer.setTitle(translated("Note de calcul - ") + header.projectName);
    writer.setCreator(translated("Calculateur de réducteur"));
    print(&writer);
    return buffer.data();
}

FileStatus CalculationReport::write(const QString &fileName, ReportFormat format) const
{
    return writeFileDurably(fileName, format == ReportFormat::Pdf ? pdf() : html().toUtf8());
}

ReportFormat CalculationReport::formatOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return ReportFormat::Pdf;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return ReportFormat::Html;
    return ReportFormat::Unknown;
}

#include "notewriters.moc"