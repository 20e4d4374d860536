#include "platform/DayStepDateEdit.h"

DayStepDateEdit::DayStepDateEdit(QWidget *parent) : QDateEdit(parent)
{
}

void DayStepDateEdit::stepBy(int steps)
{
    const QDate target = date().addDays(steps);
    if (target.isValid())
        setDate(qBound(minimumDate(), target, maximumDate()));
}

QAbstractSpinBox::StepEnabled DayStepDateEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled enabled = StepNone;
    if (date() > minimumDate())
        enabled |= StepDownEnabled;
    if (date() < maximumDate())
        enabled |= StepUpEnabled;
    return enabled;
}
