/*
 * Converts the user guide's HTML into an A4 PDF through QTextDocument and QPdfWriter. Before the
 * HTML is set, the lettering and quit-button pictures are registered as image resources, so the
 * guide's references to those file names show the freshly drawn images. Because printing reports
 * no result, success is judged afterwards from the output file.
 */
#include "UserGuide.h"

#include "ResourcePictures.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

namespace UserGuide {

bool Write(const QString& htmlSource, const QString& pdfFile, QString* error)
{
    QFile source(htmlSource);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(htmlSource);
        return false;
    }
    // The source is read as UTF-8 whatever its declared encoding.
    const QString html = QString::fromUtf8(source.readAll());

    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    // The guide shows the same lettering and quit button as the program.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("Schriftzug.png")),
                         ResourcePictures::Schriftzug());
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("QuitButon.png")),
                         ResourcePictures::QuitButon());
    document.setHtml(html);

    // An old guide must not pass for a new one when writing fails.
    QFile::remove(pdfFile);
    // QPdfWriter and print return no status, so the only signal of failure is the exists and size
    // check below. That check is meaningful only because the old file was deleted first.
    QPdfWriter writer(pdfFile);
    writer.setTitle(QStringLiteral("Pimbolo: User guide"));
    writer.setCreator(QStringLiteral("Pimbolo"));
    // The margins are 20 mm on the left and right and 18 mm at the top and bottom; print breaks
    // the document into pages of this size.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                                     QPageLayout::Millimeter));
    writer.setResolution(300);
    document.print(&writer);
    if (!QFile::exists(pdfFile) || QFile(pdfFile).size() == 0) {
        *error = QStringLiteral("cannot write %1").arg(pdfFile);
        return false;
    }
    return true;
}

} // namespace UserGuide
