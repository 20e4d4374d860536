#include "app/dialogs/fmToDo.h"

#include "app/Globals.h"
#include "app/ItemFiles.h"
#include "platform/Application.h"
#include "platform/FormBuilder.h"
#include "platform/Memo.h"
#include "platform/RadioGroup.h"
#include "platform/TabbedNotebook.h"

#include <QLineEdit>
#include <QToolButton>

namespace {
// Called while the base class is still waiting for its argument, so it must not touch the form. A
// field added to ItemDialogLayout needs a value here too, as its plain members start undefined.
ItemDialogLayout toDoLayout()
{
    ItemDialogLayout l;
    l.formName = "frmToDoList";
    l.formCaption = QStringLiteral("To Do Items");
    l.notebookName = "nbkToDoItem";
    l.firstPage = QStringLiteral("To Do Item");
    l.titleLabelName = "lblToDoTitle";
    l.titleLabel = QStringLiteral("To Do Item:");
    l.titleLabelPos = QPoint(148, 12);
    l.titleEditName = "edtToDoItem";
    l.groupName = "rgpToDoPriority";
    l.groupCaption = QStringLiteral("Priority");
    l.groupItems = ItemFiles::ToDoPriorityItems();
    l.groupRect = QRect(4, 4, 137, 161);
    l.groupIndex = 1;
    l.dateLabelName = "lblToDoDate";
    l.dateLabel = QStringLiteral("Date Started:");
    l.dateLabelPos = QPoint(148, 76);
    // Without a time box the date label stands above the field, not beside it, and the field can
    // start further left: 148 + 209 ends at x 357.
    l.dateRect = QRect(148, 100, 209, 25);
    l.hasTime = false;
    l.notesName = "mmoToDoNotes";
    l.captionPrefix = QStringLiteral("To Do - ");
    l.emptyTitleDashes = 64;
    l.emptyTitleMessage = QStringLiteral("A To Do Item must be entered before saving!");
    l.fileFullMessage = QStringLiteral("The To Do list is full: ToDoList.dat holds %1 items, the most it can hold. "
                                       "Delete items, then Backup and Restore to make room.")
                            .arg(MaxRecords);
    return l;
}
} // namespace

TfrmToDoList::TfrmToDoList(QWidget *owner) : TItemDialog(owner, toDoLayout())
{
    // The base class made these controls; the members are further names for them. No time box is
    // named, because hasTime is false.
    nbkToDoItem = m_notebook;
    lblToDoTitle = m_titleLabel;
    edtToDoItem = m_title;
    rgpToDoPriority = m_group;
    lblToDoDate = m_dateLabel;
    mmoToDoNotes = m_notes;

    nbkToDoItem->OnChange = Handler([this](QObject *s, int tab, bool &allow) { nbkToDoItemChange(s, tab, allow); });
    connect(edtToDoItem, &QLineEdit::textChanged, this, Handler([this] { edtToDoItemChange(edtToDoItem); }));
    BindClick(btnDateTime, [this](QObject *s) { btnDateTimeClick(s); });
    BindClick(btnExit, [this](QObject *s) { btnExitClick(s); });
    BindClick(btnCancel, [this](QObject *s) { btnCancelClick(s); });
}

// The caption is set here as well, because textChanged comes only when the text really changes: a
// new item with an empty title would otherwise not get its "To Do - ". The prefix has to match
// captionPrefix in the layout.
void TfrmToDoList::FormShow()
{
    placeAndShowDay(ToDoDialogTop, ToDoDialogLeft, IsNewToDo ? SelectedDate + JulianDayOffset : StoredToDoDate);
    SetCaption(QStringLiteral("To Do - ") + edtToDoItem->text());
}

void TfrmToDoList::FormActivate()
{
    activatePage(ToDoPage);
}

void TfrmToDoList::nbkToDoItemChange(QObject *, int newTab, bool &allowChange)
{
    pageChanging(newTab, allowChange);
}

void TfrmToDoList::edtToDoItemChange(QObject *)
{
    titleChanged();
}

void TfrmToDoList::btnDateTimeClick(QObject *)
{
    insertStamp();
}

void TfrmToDoList::btnExitClick(QObject *)
{
    if (refusedEmptyTitle())
        return;
    if (SaveToDoItem())
        savedAndClose();
}

void TfrmToDoList::btnCancelClick(QObject *)
{
    Close();
}

bool TfrmToDoList::SaveToDoItem()
{
    // Filled in a copy: the buffer behind the main window's selection changes only
    // together with a completed write.
    ToDoRecord rec = ToDoBuffer;
    rec.Priority.assignBytes(ItemFiles::ToDoPriorityCode(rgpToDoPriority->ItemIndex()));
    rec.Date = dayNumberInField();
    rec.Title.assign(edtToDoItem->text());
    // Has to see the notes as they were stored, so nothing may assign rec.Notes before this line.
    rec.Notes.assignBytes(notesToStore(rec.Notes.bytes(), IsNewToDo));
    if (!writeItem(ToDoFile, rec, IsNewToDo, EditToDoIndex))
        return false;
    ToDoBuffer = rec;
    return true;
}

// Runs at closing and leaves the position where the next FormShow looks for it, cut to 16 bits.
void TfrmToDoList::FormClose(TCloseAction &)
{
    ToDoDialogTop = static_cast<std::int16_t>(Top());
    ToDoDialogLeft = static_cast<std::int16_t>(Left());
}
