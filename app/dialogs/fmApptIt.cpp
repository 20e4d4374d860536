/*
 * Fits the shared item dialog to appointments and stores what the user entered. The base class
 * builds the controls from the layout, and the constructor ties their events to handlers that
 * mostly pass on to base methods. IsNewAppt and, for an existing appointment, StoredApptDate and
 * EditApptIndex have to be set before the dialog is shown. Saving goes from the fields through a
 * copy of ApptBuffer into ApptFile, and the dialog closes itself only after a successful write.
 */
#include "app/dialogs/fmApptIt.h"

#include "app/Globals.h"
#include "app/ItemFiles.h"
#include "platform/Application.h"
#include "platform/FormBuilder.h"
#include "platform/Clock.h"
#include "platform/Memo.h"
#include "platform/RadioGroup.h"
#include "platform/TabbedNotebook.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace {
// Runs before the base class is constructed, so it cannot use the form. Each field has to be set
// here, because the pointers, numbers and the bool in the layout have no default value.
ItemDialogLayout apptLayout()
{
    ItemDialogLayout l;
    l.formName = "frmApptItem";
    l.formCaption = QStringLiteral("frmApptItem");
    l.notebookName = "nbkAppt";
    l.firstPage = QStringLiteral("Appointment");
    l.titleLabelName = "lblApptTitle";
    l.titleLabel = QStringLiteral("Appointment:");
    l.titleLabelPos = QPoint(148, 8);
    l.titleEditName = "edtApptItem";
    l.groupName = "rgpApptActive";
    l.groupCaption = QStringLiteral("Status");
    l.groupItems = ItemFiles::ApptStatusItems();
    l.groupRect = QRect(4, 4, 137, 77);
    l.groupIndex = 0;
    l.dateLabelName = "lblApptDate";
    l.dateLabel = QStringLiteral("Date:");
    l.dateLabelPos = QPoint(148, 84);
    l.dateRect = QRect(196, 80, 161, 25);
    l.hasTime = true;
    l.notesName = "mmoApptNotes";
    l.captionPrefix = QStringLiteral("Appt - ");
    l.emptyTitleDashes = 67;
    l.emptyTitleMessage = QStringLiteral("An Appointment must be entered before saving!");
    l.fileFullMessage = QStringLiteral("The appointment list is full: ApptList.dat holds %1 appointments, the most it "
                                       "can hold. Delete appointments, then Backup and Restore to make room.")
                            .arg(MaxRecords);
    return l;
}
} // namespace

TfrmApptItem::TfrmApptItem(QWidget *owner) : TItemDialog(owner, apptLayout())
{
    // Second names for controls that the base class has made; both pointers lead to the same
    // object. The time label and box are there because the layout sets hasTime.
    nbkAppt = m_notebook;
    lblApptTitle = m_titleLabel;
    edtApptItem = m_title;
    rgpApptActive = m_group;
    lblApptDate = m_dateLabel;
    lblApptTime = m_timeLabel;
    cbxTime = m_time;
    mmoApptNotes = m_notes;

    nbkAppt->OnChange = Handler([this](QObject *s, int tab, bool &allow) { nbkApptChange(s, tab, allow); });
    connect(edtApptItem, &QLineEdit::textChanged, this, Handler([this] { edtApptItemChange(edtApptItem); }));
    BindClick(btnDateTime, [this](QObject *s) { btnDateTimeClick(s); });
    BindClick(btnExit, [this](QObject *s) { btnExitClick(s); });
    BindClick(btnCancel, [this](QObject *s) { btnCancelClick(s); });
}

// A new appointment takes the day selected in the calendar, turned into a stored day number by
// JulianDayOffset, and a time derived from the clock. For an existing one the time box is left as
// it stands.
void TfrmApptItem::FormShow()
{
    if (IsNewAppt) {
        placeAndShowDay(ApptDialogTop, ApptDialogLeft, SelectedDate + JulianDayOffset);
        cbxTime->setCurrentIndex(ItemFiles::PreselectedQuarterHour(Clock::Now().time()));
    } else {
        placeAndShowDay(ApptDialogTop, ApptDialogLeft, StoredApptDate);
    }
}

void TfrmApptItem::FormActivate()
{
    activatePage(ApptPage);
}

void TfrmApptItem::nbkApptChange(QObject *, int newTab, bool &allowChange)
{
    pageChanging(newTab, allowChange);
}

void TfrmApptItem::edtApptItemChange(QObject *)
{
    titleChanged();
}

void TfrmApptItem::btnDateTimeClick(QObject *)
{
    insertStamp();
}

void TfrmApptItem::btnExitClick(QObject *)
{
    if (refusedEmptyTitle())
        return;
    if (SaveAppointment())
        savedAndClose();
}

void TfrmApptItem::btnCancelClick(QObject *)
{
    Close();
}

// Starts from the whole buffer, so whatever is not set below is carried over. On False, or when an
// exception leaves the method, ApptBuffer is unchanged and btnExitClick does not close the dialog.
bool TfrmApptItem::SaveAppointment()
{
    // Filled in a copy: the buffer behind the main window's selection changes only
    // together with a completed write.
    AppointmentRecord rec = ApptBuffer;
    rec.Status.assignBytes(ItemFiles::ApptStatusCode(rgpApptActive->ItemIndex()));
    rec.Date = dayNumberInField();
    rec.Title.assign(edtApptItem->text());
    // The stored bytes have to be read from rec before this assignment replaces them, since
    // notesToStore may hand back those very bytes.
    rec.Notes.assignBytes(notesToStore(rec.Notes.bytes(), IsNewAppt));
    rec.Time.assign(cbxTime->currentText());
    if (!writeItem(ApptFile, rec, IsNewAppt, EditApptIndex))
        return false;
    ApptBuffer = rec;
    return true;
}

// Keeps the position for the next FormShow, in 16-bit globals. The close action is not touched, so
// the caller's choice stands.
void TfrmApptItem::FormClose(TCloseAction &)
{
    ApptDialogTop = static_cast<std::int16_t>(Top());
    ApptDialogLeft = static_cast<std::int16_t>(Left());
}
