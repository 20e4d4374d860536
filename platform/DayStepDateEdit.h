#pragma once
// The editor inside the date field: the up and down keys, the spin arrows and the wheel
// step the date by one day, whichever part of the text the cursor is in. Text typed in
// part is completed wherever the editor takes it as its date: on leaving the field or a
// part of it, and when the date is read.

#include <QDateEdit>

// The date that a typed text names under a display format (day, month and year sections;
// month names in English): a month's name may be cut to any start that no other month's
// name shares, and a year of one or two digits falls in the hundred years from
// centuryStart on. An invalid date when the text names none.
QDate ReadTypedDate(const QString &text, const QString &format, int centuryStart);

class DayStepDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DayStepDateEdit(QWidget *parent = nullptr);

    void stepBy(int steps) override;

    // The first of the hundred years that a one- or two-digit year falls in.
    int centuryStart() const { return m_centuryStart; }
    void setCenturyStart(int year) { m_centuryStart = year; }

    // Takes what was typed as the date, completed as above. False, with the editor back
    // on the date it held, when the text names no date.
    bool settleTyped();

protected:
    StepEnabled stepEnabled() const override;
    // Completes what was typed, or puts back the date held when the text names none.
    void fixup(QString &input) const override;

private:
    QDate typedDate(const QString &text) const;

    int m_centuryStart = 1931;
};
