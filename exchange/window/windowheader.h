#pragma once

#include <QWidget>

class CustomWidget;
class QLabel;

// The file-exchange window's own title bar: a title, minimise, maximise and close controls, and
// dragging of the window by the bar.
class WindowHeader : public QWidget
{
    Q_OBJECT

public:
    explicit WindowHeader(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void setMovable(bool movable) { m_movable = movable; }
    bool isMovable() const { return m_movable; }
    void setCloseVisible(bool visible);
    void setMaximizeVisible(bool visible);
    void setMinimizeVisible(bool visible);

signals:
    void closeWidget();
    void maximizeWidget();
    void minimizeWidget();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private slots:
    void closeClicked();
    void maximizeClicked();
    void minimizeClicked();

private:
    QLabel *m_title = nullptr;
    CustomWidget *m_minimize = nullptr;
    CustomWidget *m_maximize = nullptr;
    CustomWidget *m_close = nullptr;
    bool m_movable = false;
    int m_pressX = 0;
    int m_pressY = 0;
};
