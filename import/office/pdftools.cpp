/*
 * Builds the command lines for pdfinfo and pdftoppm and interprets what they leave behind: text
 * output, error output and page files. The functions keep no state between calls. The output root
 * given to pdftoppm and the file name pattern read back by pageNumber() belong together, so change
 * them together.
 */
#include "import/office/pdftools.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace PdfTools {

QString pageCountTool()
{
    return QStringLiteral("pdfinfo");
}

QString renderTool()
{
    return QStringLiteral("pdftoppm");
}

QStringList pageCountArguments(const QString &pdfPath)
{
    return {QFileInfo(pdfPath).absoluteFilePath()};
}

// The size is judged before the text, so a missing file (negative size) or an empty one is
// recognised whatever the tool wrote.
OpenProblem openProblem(const QByteArray &errorOutput, qint64 fileSize)
{
    if (fileSize < 0)
        return OpenProblem::CannotOpen;
    if (fileSize == 0)
        return OpenProblem::Empty;
    if (errorOutput.contains("Incorrect password"))
        return OpenProblem::Password;
    if (errorOutput.contains("Couldn't open file"))
        return OpenProblem::CannotOpen;
    // What else keeps a file from opening is its content: no trailer, no cross-reference table,
    // not a PDF at all.
    return OpenProblem::Damaged;
}

int parsePageCount(const QByteArray &output, QString *problem)
{
    const QString key = QStringLiteral("Pages:");
    const QString text = QString::fromUtf8(output);
    auto fail = [problem](const char *why) {
        if (problem)
            *problem = QString::fromLatin1(why);
        return -1;
    };
    if (!text.contains(key))
        return fail("Unable to find pages init string in output!");
    // The two-character line end comes first in the pattern, so that it counts as one break.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &line : lines) {
        // The key must open the line: a title line such as "Title: Pages: 9" is passed over.
        if (!line.startsWith(key))
            continue;
        QString number = line;
        number.remove(key);
        bool ok = false;
        // "Pages:    12" loses its key and then its padding, and gives 12; anything but a whole
        // number fails.
        const int count = number.simplified().toInt(&ok, 10);
        return ok ? count : fail("Converting to int failed!");
    }
    return fail("Unable to parse page count");
}

QStringList renderArguments(int startPage, int endPage, int dpi, bool useFontAliasing, const QString &pdfPath,
                            const QString &outputFolder)
{
    QStringList arguments{QStringLiteral("-png")};
    if (startPage != -1)
        arguments << QStringLiteral("-f") << QString::number(startPage) << QStringLiteral("-l")
                  << QString::number(endPage);
    arguments << QStringLiteral("-r") << QString::number(dpi);
    // pdftoppm anti-aliases fonts unless told not to, so an unticked box has to say so.
    arguments << QStringLiteral("-aa") << (useFontAliasing ? QStringLiteral("yes") : QStringLiteral("no"));
    QString root = QFileInfo(outputFolder).absoluteFilePath();
    // pdftoppm appends a dash and the number to this root. With the closing slash the files are
    // named -1.png and so on inside the folder, as pageNumber() expects.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    arguments << QFileInfo(pdfPath).absoluteFilePath() << root;
    return arguments;
}

QString pageFilePattern()
{
    return QStringLiteral("-*.png");
}

int pageNumber(const QString &fileName)
{
    // Nine digits at most always fit an int. "-07.png" gives 7, while "-x.png", which the wildcard
    // lets through, gives -1.
    static const QRegularExpression name(QStringLiteral("^-(\\d{1,9})\\.png$"));
    const QRegularExpressionMatch match = name.match(fileName);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QStringList pageFiles(const QString &outputFolder)
{
    QDir folder(outputFolder);
    QList<QPair<int, QString>> numbered;
    const QStringList names = folder.entryList({pageFilePattern()}, QDir::Files);
    for (const QString &name : names) {
        const int number = pageNumber(name);
        if (number >= 0)
            numbered.append({number, folder.absoluteFilePath(name)});
    }
    // Sorted by number, not by name: as text, -10.png would come before -2.png.
    std::sort(numbered.begin(), numbered.end());
    QStringList files;
    for (const auto &entry : qAsConst(numbered))
        files.append(entry.second);
    return files;
}

} // namespace PdfTools
