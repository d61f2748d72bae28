/*
 * Puts texts on the board, clicks panel buttons and answers colour dialogs for the panel tests.
 * The colour answer has to be arranged before the click that opens the dialog, because a dialog
 * with its own loop returns only once it is closed.
 */
#include "editingfixture.h"

#include "boardfixture.h"

#include "board/viewcontroller.h"
#include "document/btext.h"
#include "widgets/customwidget.h"

#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QTimer>

namespace EditingFixture {

BText *addText(Board *board, const QString &html, const QPointF &at)
{
    auto *text = new BText(at.x(), at.y(), 300, 60, html);
    board->controller->addObject(text);
    return text;
}

void clickButton(QWidget *panel, const char *name)
{
    auto *button = panel->findChild<CustomWidget *>(QLatin1String(name));
    // A missing button ends only this helper, not the calling test, and the failure names it.
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void answerColorDialog(const QColor &colour)
{
    // Looks for the dialog until it is shown; the dialog's own loop runs meanwhile.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, colour] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QColorDialog *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            dialog->setCurrentColor(colour);
            dialog->accept();
            // Stopped at the first answer, so a later dialog needs a call of its own.
            poll->stop();
            poll->deleteLater();
            return;
        }
    });
    poll->start(20);
}

} // namespace EditingFixture
