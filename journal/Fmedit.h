#pragma once
// The journal editor: one day's journal file (or a file opened beside it) in a memo,
// with save and backup, print, find, font, alignment, word wrap and a date stamp.

#include "platform/FindDialog.h"
#include "platform/Form.h"
#include "platform/Memo.h"

class QAction;
class QButtonGroup;
class QMenu;
class QMenuBar;
class QToolButton;
class TPanel;

class TfrmEdit : public TForm {
    Q_OBJECT
public:
    // The day's journal editor loads and saves JournalFile; a further window (New, Open)
    // keeps the file it was given.
    enum class Kind { DayJournal, FurtherWindow };

    explicit TfrmEdit(QWidget *owner, Kind kind = Kind::DayJournal);

    // Form events.
    void FormCreate(QObject *sender);
    void FormActivate(QObject *sender);
    void FormCloseQuery(QObject *sender, bool &canClose);
    void FormClose(QObject *sender, TCloseAction &action);
    void mmoMemoChange(QObject *sender);

    // File commands.
    void mniSaveClick(QObject *sender);
    void mniSaveAsClick(QObject *sender);
    void mniExitClick(QObject *sender);
    void mniNewClick(QObject *sender);
    void mniOpenClick(QObject *sender);
    // Loads a file into this window and names the window after it.
    void Open(const QString &fileName);

    // Editing commands.
    void CutToClipboard(QObject *sender);
    void CopyToClipboard(QObject *sender);
    void PasteFromClipboard(QObject *sender);
    void Delete(QObject *sender);
    void SelectAll(QObject *sender);
    void mmoMemoClick(QObject *sender);
    void UpdateEditCommands();
    void AlignClick(QObject *sender);
    void AlignClick1(QObject *sender);
    void SetWordWrap(QObject *sender);
    void SetWordWrap1(QObject *sender);
    void mniDateTimeClick(QObject *sender);
    void btnFontClick(QObject *sender);
    void mniPrintClick(QObject *sender);

    // Search.
    void btnFindClick(QObject *sender);
    void mniFindNextClick(QObject *sender);
    void Find(QObject *sender);

    // The memo's lines as the file and the printer take them: with word wrap on, the
    // lines as displayed; off, the text between line breaks.
    QStringList MemoLines() const;
    // How much of the memo's capacity (MaxJournalBytes) the text takes: its bytes as
    // the file holds them, and never less than the search counts it.
    qsizetype CapacityUsed() const;
    // The file that Save writes (empty in an untitled window).
    QString FileName() const { return m_fileName; }

    // Controls, by their names.
    TPanel *pnlButtonBar = nullptr;
    QToolButton *btnSave = nullptr, *btnSaveAs = nullptr, *btnPrint = nullptr, *btnDateTime = nullptr, *btnCut = nullptr,
                *btnCopy = nullptr, *btnPaste = nullptr, *btnDelete = nullptr, *btnSelectAll = nullptr,
                *btnLeft = nullptr, *btnRight = nullptr, *btnCenter = nullptr, *btnWordWrap = nullptr,
                *btnFont = nullptr, *btnFind = nullptr, *btnExit = nullptr;
    TMemo *mmoMemo = nullptr;
    TPanel *pnlStatusBar = nullptr;
    TPanel *pnlTypeEdit = nullptr, *pnlModified = nullptr, *pnlFilePath = nullptr, *pnlNumBytes = nullptr;

    QMenuBar *mnuMain = nullptr;
    QMenu *mniFile = nullptr, *mniEdit = nullptr, *mniCharacter = nullptr, *mniSearch = nullptr;
    QAction *mniNew = nullptr, *mniOpen = nullptr, *mniClose = nullptr, *mniN8 = nullptr, *mniSave = nullptr,
            *mniSaveAs = nullptr, *mniN2 = nullptr, *mniPrint = nullptr, *mniN1 = nullptr, *mniExit = nullptr;
    QAction *mniCut = nullptr, *mniCopy = nullptr, *mniPaste = nullptr, *mniDelete = nullptr, *mniN3 = nullptr,
            *mniSelectAll = nullptr, *mniDateTime = nullptr;
    QAction *mniLeft = nullptr, *mniRight = nullptr, *mniCenter = nullptr, *mniN4 = nullptr, *mniWordWrap = nullptr,
            *mniN5 = nullptr, *mniFont = nullptr;
    QAction *mniFind = nullptr, *mniFindNext = nullptr;
    QMenu *pumPopup = nullptr;
    QAction *puiCut = nullptr, *puiCopy = nullptr, *puiPaste = nullptr, *puiDelete = nullptr, *puiN6 = nullptr,
            *puiSelectAll = nullptr;
    TFindDialog *dlgFind = nullptr;

protected:
    void FormShow() override { mmoMemoChange(this); }
    void FormActivate() override { FormActivate(this); }
    void FormClose(TCloseAction &action) override { FormClose(this, action); }
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void bindEvents();
    void showWordWrap(bool on);
    void applyAlignment(Qt::Alignment alignment);
    // Save, and Save As where the window has no file yet; False when it was cancelled.
    bool saveDocument();
    bool saveAs();

    Kind m_kind;
    QString m_fileName;
    bool m_loadFailed = false;  // the file named m_fileName did not load: Save leaves it alone
    QButtonGroup *m_alignGroup = nullptr;
};
