// The Preferences command: the calendar options dialog.
#include "app/fmMain.h"

#include "app/dialogs/Fmcalopt.h"
#include "platform/Mhgcal.h"
#include "platform/RadioGroup.h"

#include <memory>

void TfrmMain::mniPreferencesClick(QObject *)
{
    auto dialog = std::make_unique<TfrmCalendarOptions>(this);
    // A group whose item changes here writes back the value just read.
    dialog->rgpCalLanguage->SetItemIndex(calMain->GetEnumProperty(TMh3dCalendar::piLanguageNumber));
    dialog->rgpNumberofWeeks->SetItemIndex(calMain->GetBoolProperty(TMh3dCalendar::piWeekNumbers) ? 1 : 0);
    dialog->rgpStartWeek->SetItemIndex(calMain->GetIntProperty(TMh3dCalendar::piDayStart));
    dialog->ShowModal();
}
