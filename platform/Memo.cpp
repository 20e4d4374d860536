#include "platform/Memo.h"

#include "platform/Cp1252.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
QString toCrLf(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString fromCrLf(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Stored bytes of the editor's text, line breaks as CR LF.
int storedLength(const QString &plain)
{
    return AnsiLength(plain) + static_cast<int>(plain.count(QLatin1Char('\n')));
}
} // namespace

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { enforceLimit(position, added); });
}

QString TMemo::Text() const
{
    return toCrLf(toPlainText());
}

void TMemo::SetText(const QString &text)
{
    setPlainText(fromCrLf(text));
}

void TMemo::SetMaxLength(int bytes)
{
    m_maxLength = std::max(0, bytes);
}

void TMemo::SetSelText(const QString &text)
{
    textCursor().insertText(fromCrLf(text));
}

void TMemo::enforceLimit(int position, int added)
{
    if (m_cutting || m_maxLength <= 0 || added <= 0)
        return;
    const QString plain = toPlainText();
    int over = storedLength(plain) - m_maxLength;
    if (over <= 0)
        return;
    // Drop characters from the end of what was just added until the text fits.
    const int end = std::min<int>(position + added, static_cast<int>(plain.size()));
    int cut = end;
    while (over > 0 && cut > position) {
        --cut;
        const QChar c = plain.at(cut);
        if (c.isLowSurrogate() && cut > position && plain.at(cut - 1).isHighSurrogate()) {
            --cut;
            over -= 1;
        } else {
            over -= c == QLatin1Char('\n') ? 2 : 1;
        }
    }
    m_cutting = true;
    QTextCursor c(document());
    c.setPosition(cut);
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    m_cutting = false;
}
