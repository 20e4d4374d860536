#include "platform/Memo.h"

#include "platform/Cp1252.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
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

QString MemoPlainText(const QPlainTextEdit &edit)
{
    QString text = edit.document()->toRawText();
    for (QChar &c : text) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xFDD0: // the beginning and end of a frame
        case 0xFDD1:
            c = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return text;
}

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { enforceLimit(position, added); });
}

QString TMemo::Text() const
{
    return toCrLf(MemoPlainText(*this));
}

void TMemo::SetText(const QString &text)
{
    // A given text is shown whole, even where its lone line breaks count more than they did.
    m_cutting = true;
    setPlainText(fromCrLf(text));
    m_cutting = false;
    m_loaded = text;
    m_loadedPlain = MemoPlainText(*this);
}

bool TMemo::HoldsLoadedText() const
{
    return MemoPlainText(*this) == m_loadedPlain;
}

void TMemo::SetMaxLength(int bytes)
{
    m_maxLength = std::max(0, bytes);
}

qsizetype TMemo::StoredLength() const
{
    return m_storedLength ? m_storedLength() : storedLength(toPlainText());
}

bool TMemo::SetSelText(const QString &text)
{
    return limitedEdit([&] {
        QTextCursor c = textCursor();
        c.insertText(fromCrLf(text));
        setTextCursor(c);
    });
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    // Undo and redo can bring back any text. Any other key adds at most its text, a line
    // break for it and one where the line wraps; where that cannot reach the limit,
    // typing stays one undo step as usual.
    if (event->matches(QKeySequence::Undo)) {
        limitedEdit([&] { QPlainTextEdit::keyPressEvent(event); }, -1, EditKind::Undo);
    } else if (event->matches(QKeySequence::Redo)) {
        limitedEdit([&] { QPlainTextEdit::keyPressEvent(event); }, -1, EditKind::Redo);
    } else if (event->text().isEmpty()) {
        QPlainTextEdit::keyPressEvent(event);
    } else {
        const qsizetype growth = 4 * event->text().size() + 4;
        limitedEdit([&] { QPlainTextEdit::keyPressEvent(event); }, growth);
    }
}

void TMemo::inputMethodEvent(QInputMethodEvent *event)
{
    limitedEdit([&] { QPlainTextEdit::inputMethodEvent(event); });
}

void TMemo::dropEvent(QDropEvent *event)
{
    // A drop that moves text takes it out and puts it in as one step.
    limitedEdit([&] { QPlainTextEdit::dropEvent(event); });
}

void TMemo::insertFromMimeData(const QMimeData *source)
{
    limitedEdit([&] { QPlainTextEdit::insertFromMimeData(source); });
}

bool TMemo::limitedEdit(const std::function<void()> &edit, qsizetype growth, EditKind kind)
{
    if (!m_refuse || m_maxLength <= 0 || m_inEdit) {
        edit();
        return true;
    }
    const qsizetype before = StoredLength();
    if (growth >= 0 && before + growth <= m_maxLength) {
        edit();
        return true;
    }
    const int anchor = textCursor().anchor();
    const int position = textCursor().position();
    const bool modified = document()->isModified();
    m_inEdit = true;
    if (kind == EditKind::Change) {
        // One undo step for the whole edit, so that undoing it takes back exactly that.
        QTextCursor step(document());
        step.beginEditBlock();
        edit();
        step.endEditBlock();
    } else {
        edit(); // an undo or a redo moves by one whole step of its own
    }
    m_inEdit = false;
    const qsizetype after = StoredLength();
    if (after <= m_maxLength || after <= before)
        return true;
    // A refused undo is taken back by redoing that step, never by undoing one more.
    if (kind == EditKind::Undo)
        document()->redo();
    else
        document()->undo();
    QTextCursor back(document());
    back.setPosition(anchor);
    back.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(back);
    document()->setModified(modified);
    QApplication::beep();
    return false;
}

void TMemo::enforceLimit(int position, int added)
{
    if (m_refuse || m_cutting || m_maxLength <= 0 || added <= 0)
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
