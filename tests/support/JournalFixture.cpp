/*
 * Puts the journal editor on top of the main window fixture, with calendar and JournalFile both
 * set to 26 May 1997. A test may write journal files first, then calls openEditor() before it uses
 * editor().
 */
#include "support/JournalFixture.h"

#include "app/Globals.h"
#include "app/fmMain.h"
#include "journal/Fmedit.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

const QString JournalFixture::kFile = QStringLiteral("05261997.txt");
const QString JournalFixture::kCaption = QStringLiteral("May 26, 1997");

JournalFixture::JournalFixture()
{
    // The window has to exist before selectDay() can reach its calendar.
    create();
    selectDay(QDate(1997, 5, 26));
    JournalFile = kFile;
}

JournalFixture::~JournalFixture()
{
    m_editor.reset();
}

TfrmEdit &JournalFixture::openEditor()
{
    // On a second call the new editor is built before the old one is freed, and references to the
    // old one end there.
    m_editor = std::make_unique<TfrmEdit>(&form());
    m_editor->show();
    return *m_editor;
}

QString JournalFixture::journalDir() const
{
    return path(QStringLiteral("Journal"));
}

QString JournalFixture::journalPath(const QString &name) const
{
    return journalDir() + QLatin1Char('/') + name;
}

void JournalFixture::writeJournal(const QString &name, const QByteArray &bytes) const
{
    QDir().mkpath(journalDir());
    QFile f(journalPath(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray JournalFixture::readJournal(const QString &name) const
{
    QFile f(journalPath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void SelectText(TfrmEdit &e, int from, int to)
{
    QTextCursor c = e.mmoMemo->textCursor();
    // The first call moves the anchor too, the second only the cursor: from 5 to 2 selects
    // characters 2 to 4 with the cursor at 2.
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    e.mmoMemo->setTextCursor(c);
}

Qt::Alignment MemoAlignment(const TfrmEdit &e)
{
    return e.mmoMemo->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask;
}
