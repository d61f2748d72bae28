#pragma once

#include <QObject>

class CustomWidget;
class QVBoxLayout;
class QWidget;

// A slim button at the left or right edge of its parent widget that slides out a column of four
// modes. Choosing "Table" asks for mode 1; the other modes only close the column.
class AppModeSelector : public QObject
{
    Q_OBJECT

public:
    // The parent must be a widget.
    explicit AppModeSelector(QObject *parent);

    bool isUiLocked() const { return m_locked; }
    void setUiLocked(bool locked) { m_locked = locked; }
    void showModeButton(bool visible);

    CustomWidget *modeButton() const { return m_button; }
    CustomWidget *menu() const { return m_menu; }
    CustomWidget *modeItem(const QString &name) const;

signals:
    void modeRequest(int mode);

public slots:
    void showMenu();
    void hideMenu();
    void itemClicked();
    void moveMenuToLeft();
    void moveMenuToRight();
    void updateWidgetPosition();
    void setScale(double scale);

private:
    void place(bool right);

    bool m_locked = false;
    CustomWidget *m_button = nullptr;
    CustomWidget *m_menu = nullptr;
    QVBoxLayout *m_menuLayout = nullptr;
    QList<CustomWidget *> m_items;
    CustomWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QWidget *m_parent = nullptr;
    double m_scale = 1.0;
};
