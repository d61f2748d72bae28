#pragma once

#include "widgets/customwidget.h"

class Key;
class QBoxLayout;
class QKeyEvent;
class QLayout;
class QScrollArea;

// A pop-up list of the on-screen keyboard: in character mode the row of a key's long-press
// letters (a child of the keyboard), in text mode the list of languages (a window of its own).
class ListWidget : public CustomWidget
{
    Q_OBJECT
public:
    explicit ListWidget(QWidget *parent = nullptr);

    // Sets the list up once, as its kind needs.
    void setCharacterMode(bool characterMode);
    bool isCharacterMode() const { return m_characterMode; }
    int itemCount() const;
    QBoxLayout *itemLayout() const { return m_itemLayout; }

signals:
    void itemClicked(QString text);
    void keyPressed(QKeyEvent *event);

public slots:
    void itemClicked();
    void clearLayout(QLayout *layout);
    void keyClicked();
    void addWidget(QString text, uint value = 0);
    // Over the key that asked for it (character mode).
    void showListWidget(Key *senderKey);
    // Beside the key that opens it, on the side of the screen with room (text mode).
    void showListWidget();
    void clearWidget();

private:
    QScrollArea *m_scrollArea = nullptr;
    QBoxLayout *m_outerLayout = nullptr;
    QBoxLayout *m_itemLayout = nullptr;
    QWidget *m_items = nullptr;
    bool m_characterMode = false;
};
