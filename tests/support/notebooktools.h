#pragma once

#include <QByteArray>
#include <QStringList>

// The board-in-board notebook as tests fill and read it.
namespace NotebookTools {

// Notebook bytes with one text box per entry, as the notebook itself writes them.
QByteArray textNotes(const QStringList &texts);
// The plain texts of the notebook's text boxes, in order; empty without a notebook.
QStringList notebookTexts();
// Where the maps of two notebooks' bytes differ, in words; empty when they hold the same maps.
QString mapDifference(const QByteArray &actual, const QByteArray &expected);
// Empties the notebook, when there is one.
void clearNotebook();

} // namespace NotebookTools
