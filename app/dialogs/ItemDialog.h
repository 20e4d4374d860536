#pragma once
// The dialog that the to-do and appointment dialogs share: a button bar (Exit/Save,
// Cancel, Date & Time), a notebook of an item page and a notes page, a title field,
// a radio group, a date field and, for appointments, a time box. The points in which
// the two differ come in as an ItemDialogLayout.

#include "platform/Form.h"

#include <QPoint>
#include <QRect>
#include <QStringList>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;
class TMemo;
class TMhDateInput;
class TPanel;
class TRadioGroup;
class TTabbedNotebook;
class TypedFile;

struct ItemDialogLayout {
    const char *formName;
    QString formCaption;
    const char *notebookName;
    QString firstPage;
    const char *titleLabelName;
    QString titleLabel;
    QPoint titleLabelPos;
    const char *titleEditName;
    const char *groupName;
    QString groupCaption;
    QStringList groupItems;
    QRect groupRect;
    int groupIndex;              // the item the form selects
    const char *dateLabelName;
    QString dateLabel;
    QPoint dateLabelPos;
    QRect dateRect;
    bool hasTime;                // the time box and its label
    const char *notesName;
    QString captionPrefix;       // put before the title on every title change
    int emptyTitleDashes;
    QString emptyTitleMessage;
    QString fileFullMessage;     // a new item refused because its file holds MaxRecords
};

class TItemDialog : public TForm {
    Q_OBJECT
public:
    TItemDialog(QWidget *owner, const ItemDialogLayout &layout);

    TPanel *pnlButtons = nullptr;
    QToolButton *btnExit = nullptr, *btnCancel = nullptr, *btnDateTime = nullptr;
    TMhDateInput *edtDate = nullptr;

protected:
    // Top, Left, and the date field showing that day as long date text.
    void placeAndShowDay(int top, int left, double dayNumber);
    // Turns to the page that `page` names (0 item page, 1 notes) and focuses its field.
    void activatePage(int page);
    void pageChanging(int newTab, bool &allowChange);
    void titleChanged();
    void insertStamp();
    // The empty-title message; True when the title was empty.
    bool refusedEmptyTitle();
    // The day number in the date field, read under its day-number format, which is set
    // back to the long date also when the text does not convert.
    double dayNumberInField();
    // The notes to store: for an edited item whose notes were left as they were, the stored
    // bytes themselves (a lone line break, which the notes give back as CR LF, or a full note
    // would else change); otherwise the notes' text.
    QByteArray notesToStore(const QByteArray &stored, bool isNew) const;
    void savedAndClose();
    // Writes the record: a new item at the end, or over the place where a save of this
    // dialog already put it (so a retry after a failed refresh adds no second copy); an
    // edited item over its own place. False when the file has no room (the user was told).
    template <class Rec>
    bool writeItem(TypedFile &file, Rec &record, bool isNew, int editIndex);

    const ItemDialogLayout m_layout;
    TTabbedNotebook *m_notebook = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLineEdit *m_title = nullptr;
    TRadioGroup *m_group = nullptr;
    QLabel *m_dateLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QComboBox *m_time = nullptr;
    TMemo *m_notes = nullptr;
    int m_writtenAt = -1; // where a save wrote the new item, -1 before
};
