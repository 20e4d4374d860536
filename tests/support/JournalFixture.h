#pragma once
// The main window on 26 May 1997 and the journal editor opened over it.

#include "support/Fixtures.h"

#include <QString>
#include <Qt>
#include <memory>

class TfrmEdit;

class JournalFixture : public MainWindowFixture {
public:
    JournalFixture();
    ~JournalFixture();
    // Creates and shows an editor for the day's journal file, as the journal command does.
    TfrmEdit &openEditor();
    TfrmEdit &editor() { return *m_editor; }
    // The journal directory and a file in it.
    QString journalDir() const;
    QString journalPath(const QString &name) const;
    void writeJournal(const QString &name, const QByteArray &bytes) const;
    QByteArray readJournal(const QString &name) const;

    static const QString kFile;     // the day's journal file name
    static const QString kCaption;  // the day as the date panel shows it

private:
    std::unique_ptr<TfrmEdit> m_editor;
};

// Selects the editor's text from one position to another, the cursor at the second.
void SelectText(TfrmEdit &e, int from, int to);
// The editor's horizontal alignment as its document lays the text out.
Qt::Alignment MemoAlignment(const TfrmEdit &e);
