#pragma once
// The editor inside the date field: the up and down keys, the spin arrows and the wheel
// step the date by one day, whichever part of the text the cursor is in.

#include <QDateEdit>

class DayStepDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DayStepDateEdit(QWidget *parent = nullptr);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
};
