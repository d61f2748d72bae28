#pragma once

#include <QByteArray>
#include <QStringList>

// The page-count and page-render steps of the import over poppler's pdfinfo and pdftoppm: the
// arguments they take, what pdfinfo prints, and the page files pdftoppm writes ("-1.png", or
// "-01.png" and so on when the document has ten or more pages, inside the output folder).
namespace PdfTools {

QString pageCountTool();
QString renderTool();

// pdfinfo's arguments for the PDF (an absolute path, so a name with a leading "-" stays a name).
QStringList pageCountArguments(const QString &pdfPath);

// Why pdfinfo could not open a PDF (its exit code 1), from what it wrote to its error output and
// the file's size (-1 for a file that is not there).
enum class OpenProblem { Damaged, Password, Empty, CannotOpen };
OpenProblem openProblem(const QByteArray &errorOutput, qint64 fileSize);

// The page count from pdfinfo's output: the first line that starts with "Pages:"; -1 when there
// is none or its number cannot be read, with the reason in problem.
int parsePageCount(const QByteArray &output, QString *problem = nullptr);

// pdftoppm's arguments: pages startPage to endPage (all when startPage is -1), the resolution,
// font anti-aliasing on or off, the PDF and the output folder, whose page files then start
// with "-".
QStringList renderArguments(int startPage, int endPage, int dpi, bool useFontAliasing, const QString &pdfPath,
                            const QString &outputFolder);

// The name pattern of the page files in the output folder.
QString pageFilePattern();
// The page number of a page file name, -1 for another name.
int pageNumber(const QString &fileName);
// The page files of the folder (absolute paths), first page first: sorted by number, so that
// the tenth page follows the ninth whatever the zero padding.
QStringList pageFiles(const QString &outputFolder);

} // namespace PdfTools
