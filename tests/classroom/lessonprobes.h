#pragma once

#include <QDialogButtonBox>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class BDocument;
class PagesDialog;
class TeacherForm;

// The program's panels laid out in the test as the program lays out its own: the same font,
// window size and settings give the same places, so that a click on the screen hits what the
// program shows there. Each gives points on the screen of the window it is made for.

// The teacher panel by the board's left edge, with a row per student in the order they joined.
class TeacherPanelProbe
{
public:
    TeacherPanelProbe(const QRect &window, const QStringList &students);
    ~TeacherPanelProbe();
    // Waits until the panel has slid into its place.
    bool settle();
    QPoint rowName(int index) const;
    QPoint button(const QString &name) const;

private:
    QPoint onScreen(QWidget *widget, const QPoint &point) const;

    QRect m_window;
    std::unique_ptr<QWidget> m_host;
    TeacherForm *m_panel = nullptr;
};

// The page sorter at the right edge of the board above the menu, showing a document of so many
// pages; all of them fit its column.
class SorterProbe
{
public:
    SorterProbe(const QRect &window, int menuThickness, int pages, int current);
    ~SorterProbe();
    // A button of a page's tile: "addPageButton", "duplicatePageButton", "pageUpButton",
    // "pageDownButton", or "removeSelectButton" while pages are being marked for removal.
    QPoint tileButton(int page, const QString &name);
    // The sorter's remove button, and its accept button once pages are being marked.
    QPoint removeButton();
    QPoint acceptRemoveButton();

private:
    QPoint onScreen(QWidget *widget, const QPoint &point) const;

    QRect m_window;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<BDocument> m_document;
    PagesDialog *m_sorter = nullptr;
};

// The message hub's button for the question shown newest, in a hub window at that place.
QPoint hubButton(const QRect &hub, const QString &question, QDialogButtonBox::StandardButton which,
                 QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
