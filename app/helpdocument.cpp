/*
 * Renders a Markdown help file to an A4 PDF. A QTextDocument lays the text out in a fixed font,
 * and a QPdfWriter prints it into an in-memory buffer. The bytes are written to the target path
 * only after printing ends.
 */
#include "helpdocument.h"

#include "textfiles.h"

#include "database/failure.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

const char* const helpDocumentName = "quarvel_ru.pdf";

namespace {

const qreal marginMillimetres = 20.0;
const int fontPoints = 10;

} // namespace

bool renderHelpPdf(const QString& markdownPath, const QString& pdfPath, QString* error)
{
    QString text;
    if (!readTextFile(markdownPath, text))
        return failWith(error, QStringLiteral("Не удалось прочитать файл ") + markdownPath);
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), fontPoints));
    document.setMarkdown(text);

    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer is scoped to end before the buffer's bytes are written out, so nothing still
        // writes into the buffer when it is saved.
        QPdfWriter writer(&buffer);
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        writer.setPageSize(QPageSize(QPageSize::A4));
        // The same 20 millimetres on every side of the page.
        writer.setPageMargins(QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
                              QPageLayout::Millimeter);
        document.print(&writer);
    }
    return writeFileBytes(pdfPath, pdf, error);
}
