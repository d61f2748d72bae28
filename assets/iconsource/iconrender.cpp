// lumora_iconrender: renders the drawn SVG icons to the PNG files the resources name, and writes
// the resource file that lists them.
//
// usage: lumora_iconrender SVG_FOLDER OUTPUT_FOLDER QRC_FILE
// SVG_FOLDER holds icons.list ("<resource path> <width> <height> [<oversampling>]" per line) and the
// SVG files.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

// Twice the picture's own size by default, so that icons stay sharp on large buttons and at UI
// scale 2; pictures whose pixel size the program reads are rendered at their own size.
constexpr int kOversampling = 2;

bool renderOne(const QString &svgPath, const QString &pngPath, int width, int height, int oversampling)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "lumora_iconrender: cannot read %s\n", qPrintable(svgPath));
        return false;
    }
    QImage image(width * oversampling, height * oversampling, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    QDir().mkpath(QFileInfo(pngPath).absolutePath());
    // Only a changed picture is written again, so the resources are not rebuilt for nothing.
    QImage old(pngPath);
    if (!old.isNull() && old.convertToFormat(image.format()) == image)
        return true;
    if (!image.save(pngPath, "PNG")) {
        std::fprintf(stderr, "lumora_iconrender: cannot write %s\n", qPrintable(pngPath));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Text in the pictures needs the font database, which needs a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: lumora_iconrender SVG_FOLDER OUTPUT_FOLDER QRC_FILE\n");
        return 2;
    }
    const QDir svgDir(args.at(1));
    const QDir outDir(args.at(2));
    QFile list(svgDir.filePath(QStringLiteral("icons.list")));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "lumora_iconrender: no icons.list in %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QString qrc;
    QTextStream qrcOut(&qrc);
    // A resource path starting with "/" is the whole path (":/bg/..."); any other lies under ":/icons/".
    qrcOut << "<RCC>\n    <qresource prefix=\"/\">\n";
    bool ok = true;
    int count = 0;
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() != 3 && fields.size() != 4)
            continue;
        const int oversampling = fields.size() == 4 ? qMax(1, fields.at(3).toInt()) : kOversampling;
        // A space in a resource path is written as %20 in the list, which is split at spaces.
        const QString resource = QString(fields.at(0)).replace(QStringLiteral("%20"), QStringLiteral(" "));
        // Pictures of whole paths are kept under "root/" in the folders.
        const QString file =
            resource.startsWith(QLatin1Char('/')) ? QStringLiteral("root") + resource : resource;
        const QString png = outDir.filePath(file + QStringLiteral(".png"));
        ok = renderOne(svgDir.filePath(file + QStringLiteral(".svg")), png, fields.at(1).toInt(),
                       fields.at(2).toInt(), oversampling) &&
             ok;
        const QString alias =
            resource.startsWith(QLatin1Char('/')) ? resource.mid(1) : QStringLiteral("icons/") + resource;
        qrcOut << "        <file alias=\"" << alias << ".png\">" << QFileInfo(png).absoluteFilePath()
               << "</file>\n";
        ++count;
    }
    qrcOut << "    </qresource>\n</RCC>\n";
    qrcOut.flush();
    // Written on every run: the build sees the resource file newer than the pictures.
    QSaveFile out(args.at(3));
    if (!out.open(QIODevice::WriteOnly) || out.write(qrc.toUtf8()) < 0 || !out.commit()) {
        std::fprintf(stderr, "lumora_iconrender: cannot write %s\n", qPrintable(args.at(3)));
        return 1;
    }
    std::printf("lumora_iconrender: %d icons\n", count);
    return ok ? 0 : 1;
}
