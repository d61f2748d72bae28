#pragma once

#include "board/boardmenuhooks.h"

#include <QColor>
#include <QMap>
#include <QMenu>

#include <functional>

class ClassicWidgetMenu;
class ColorPaleteWidget;
class FillPaleteWidget;
class PenWidthWidget;

// The right-click menu of the board in the classic style, one per process. Every entry only
// emits a signal; the board controller connects them to its item slots, which act on the
// selection. Before each showing the menu offers only the entries that fit the selected objects.
class ClassicAppMenu : public QMenu, public ObjectContextMenu
{
    Q_OBJECT

public:
    static ClassicAppMenu *instance(QWidget *parent);

    // ObjectContextMenu
    QMenu *menu() override { return this; }
    void prepareForSelection(const BObjectList &objects) override;
    void setPenWidth(int width) override;
    void setPenColor(const QColor &color) override;
    void setFillColor(const QColor &color) override;

    // Read Aloud is offered only while a speech voice is there; speech output tells.
    static void setSpeechAvailability(const std::function<bool()> &available);

    // An entry by its untranslated caption ("Cut", "Pen width", ...), for its owner and its tests.
    QAction *entry(const QString &name) const { return m_actions.value(name); }
    PenWidthWidget *penWidthWidget() const { return m_penWidth; }
    ColorPaleteWidget *penPalette() const { return m_penPalette; }
    FillPaleteWidget *fillPalette() const { return m_fillPalette; }
    int currentPenWidth() const { return m_penWidthValue; }
    QColor currentPenColor() const { return m_penColor; }
    QColor currentFillColor() const { return m_fillColor; }

public slots:
    void pasteAvailable();
    void pasteNotAvailable();
    void widgetWidthChanged(int width);
    void widgetPenColorChanged(QColor color);
    void widgetFillColorChanged(QColor color);
    void widgetFillOpacityChanged(QColor color);

signals:
    void cut();
    void copy();
    void paste();
    void itemDelete();
    void showVoteSettings();
    void selectAll();
    void group();
    void ungroup();
    void lock();
    void editHyperLink();
    void replay();
    void cloneItem();
    void mirrored();
    void reversal();
    void readAloud();
    void editObject();
    void center();
    void radius();
    void inscribed();
    void itemExport();
    void setAsBackground();
    void smartAnimation();
    void copyToDocument();
    void recognizeHandwriting();
    void showPropertyBrowser();
    void imageOcr();
    void imageSlice();
    void itemToBack();
    void itemToBottom();
    void itemToFront();
    void itemToTop();
    void widthChanged(int width);
    void penColorChanged(QColor color);
    void fillColorChanged(QColor color);
    void objectBorderChanged();
    void objectFillChanged();

private:
    explicit ClassicAppMenu(QWidget *parent);
    QAction *addEntry(const QString &name, const QString &icon, const char *signal, QMenu *owner);
    void buildSubmenus();
    void buildWidgetMenus();
    void wireEntries();
    void fillFor(const BObjectList &objects);
    void takeOutFor(const BObject *object, QList<QAction *> &shown) const;
    void add(QList<QAction *> &shown, const char *name) const;
    QAction *separator(int n) const { return m_separators.value(n - 1); }

    bool m_pasteAvailable = false;
    double m_scale = 1.0;
    QMenu *m_group = nullptr;
    QMenu *m_order = nullptr;
    QMenu *m_align = nullptr;
    ClassicWidgetMenu *m_penWidthMenu = nullptr;
    ClassicWidgetMenu *m_penColorMenu = nullptr;
    ClassicWidgetMenu *m_fillColorMenu = nullptr;
    PenWidthWidget *m_penWidth = nullptr;
    ColorPaleteWidget *m_penPalette = nullptr;
    FillPaleteWidget *m_fillPalette = nullptr;
    QMap<QString, QAction *> m_actions;
    QMap<QAction *, QByteArray> m_signals;
    QList<QAction *> m_separators;
    int m_penWidthValue = 0;
    QColor m_penColor;
    QColor m_fillColor;
};
