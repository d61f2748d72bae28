/*
 * Shows a message in a blocking box, or prints it where the Qt platform name means that there is
 * no display.
 */
#include "app/services/messagebox.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

void showMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        QString plain = text;
        // Only text that looks like markup is converted; read as HTML, plain text would lose its
        // line breaks.
        if (Qt::mightBeRichText(text)) {
            QTextDocument document;
            document.setHtml(text);
            plain = document.toPlainText();
        }
        fprintf(stderr, "%s\n", plain.toLocal8Bit().constData());
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.exec();
}
