/*
 * Switches a QProgressBar between two looks by replacing its whole style sheet; the constructor
 * hides the text and starts with PS_DEFAULT.
 */
#include "widgets/customprogressbar.h"

CustomProgressBar::CustomProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setTextVisible(false);
    setFormat(QStringLiteral("%p%"));
    setProgressStyle(PS_DEFAULT);
}

void CustomProgressBar::setProgressStyle(CustomProgressBar::ProgressStyle style)
{
    switch (style) {
    case PS_DEFAULT:
        setStyleSheet(
            QStringLiteral("QProgressBar { background-color: rgb(255,255,255); border: 2px solid "
                           "rgb(145,145,145); border-radius: 5px; }\n"
                           "QProgressBar::chunk { background-color: rgb(0,153,151); width: 20px; }"));
        break;
    case PS_BLOCKS: {
        // The height is read once, when the style is chosen.
        const int k = int(0.4 * height());
        // Chunk width and margin follow the height: 30 pixels give k = 12, so the blocks are 12px
        // wide with a margin of 1.2px.
        setStyleSheet(
            QStringLiteral(
                "QProgressBar { background-color: rgb(255,255,255); border: 1px solid rgb(255,255,255); }\n"
                "QProgressBar::chunk { background-color: rgb(0,150,44); width: %1px; margin: %2px; }")
                .arg(k)
                .arg(k * 0.1, 0, 'g', -1));
        break;
    }
    // A value outside the enum clears the sheet.
    default:
        setStyleSheet(QString());
        break;
    }
}
