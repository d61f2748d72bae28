#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>

// Writes one XML text through libxml2's text writer: elements one per line, indented by two
// blanks per level, values escaped by the writer.
class OpcXmlWriter
{
public:
    struct Attribute
    {
        Attribute(const char *name, const char *value) : name(name), value(value) {}
        Attribute(const char *name, const QString &value) : name(name), value(value.toUtf8()) {}
        Attribute(const char *name, qint64 value) : name(name), value(QByteArray::number(value)) {}
        Attribute(const char *name, int value) : name(name), value(QByteArray::number(value)) {}
        Attribute(const char *name, quint32 value) : name(name), value(QByteArray::number(value)) {}
        const char *name;
        QByteArray value;
    };
    using Attributes = std::initializer_list<Attribute>;

    // With a declaration for the package's own parts; the part texts go without one.
    explicit OpcXmlWriter(bool declaration = false);
    ~OpcXmlWriter();

    OpcXmlWriter(const OpcXmlWriter &) = delete;
    OpcXmlWriter &operator=(const OpcXmlWriter &) = delete;

    void start(const char *name, Attributes attributes = {});
    void end();
    // An element without children.
    void empty(const char *name, Attributes attributes = {});
    // An element holding only text.
    void textElement(const char *name, const QString &text, Attributes attributes = {});
    // Bytes written as they are, for character references the text must keep.
    void rawElement(const char *name, const char *raw, Attributes attributes = {});

    // The text written; false in ok when libxml2 refused any step.
    QByteArray finish(bool *ok = nullptr);

private:
    void attributes(Attributes list);
    void check(int result);

    struct Private;
    Private *d;
};
