#pragma once
// The calendar options dialog: the main calendar's language, first day of the week and
// week numbers. Every click changes the calendar at once; there is no Cancel.

#include "platform/Form.h"

class QTabWidget;
class QToolButton;
class TPanel;
class TRadioGroup;

class TfrmCalendarOptions : public TForm {
    Q_OBJECT
public:
    explicit TfrmCalendarOptions(QWidget *owner = nullptr);

    void rgpCalLanguageClick(QObject *sender);
    void rgpStartWeekClick(QObject *sender);
    void rgpNumberofWeeksClick(QObject *sender);
    void btnExitCalOptionsClick(QObject *sender);

    TPanel *lblCalOptions = nullptr;
    QToolButton *btnExitCalOptions = nullptr;
    QTabWidget *nbkCalendar = nullptr;
    TRadioGroup *rgpCalLanguage = nullptr;
    TRadioGroup *rgpStartWeek = nullptr;
    TRadioGroup *rgpNumberofWeeks = nullptr;

protected:
    void FormShow() override;
    void FormClose(TCloseAction &action) override;
};
