#pragma once

#include <QColor>
#include <QString>

class BText;
class Board;
class QWidget;

// Helpers of the editing panel tests.
namespace EditingFixture {

// A text on the board's current page, recorded like one the teacher placed.
BText *addText(Board *board, const QString &html, const QPointF &at = QPointF(100, 100));
// A click on the panel's kit button with that object name.
void clickButton(QWidget *panel, const char *name);
// Answers the next colour dialog with the colour, once it is open.
void answerColorDialog(const QColor &colour);

} // namespace EditingFixture
