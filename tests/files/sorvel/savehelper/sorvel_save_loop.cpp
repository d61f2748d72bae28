// Saves a big native document again and again until it is killed:
//   sorvel_save_loop <file> <password or ""> <media file>
// The document holds pages of strokes and a video of the given file, which makes every save long.
// Prints "saving <n>" before and "saved <n>" after every save, so that the killer knows where it hit.
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "files/sorvel/sorvelfile.h"
#include "sorveltesttools.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    BDocument document(BDocument::Board);
    SorvelTest::buildStrokePages(&document, 10, 50);
    document.page(0)->applyObjectProperties({{Keys::ObjectType, QStringLiteral("T_VIDEO_VLC")},
                                             {Keys::ObjectId, QStringLiteral("bigvideo")},
                                             {Keys::IsLocal, QStringLiteral("1")},
                                             {Keys::FileSource, args.at(3)}});
    SorvelFile format;
    format.setDocument(&document);
    const QString password = args.value(2);
    for (int n = 0;; ++n) {
        std::printf("saving %d\n", n);
        std::fflush(stdout);
        if (!format.save(args.at(1), password))
            return 1;
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
}
